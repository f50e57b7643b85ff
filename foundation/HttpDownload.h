#pragma once
// A plain GET of a whole reply into memory, as the web dialogs' background downloads need it.

#include "foundation/PostJson.h"

#include <optional>
#include <stop_token>
#include <string>

namespace pxr9::foundation {

// The body of a 200 reply; empty optional when the transfer fails, the status is not 200, or fewer
// bytes arrive than the reply announced. A "407 proxy authentication required" answer is tried once
// more with empty proxy credentials. A reply without a length is kept whole up to the bound. Connects
// time out after 60 s unless the limits set a time-out; a reply over the bound (the limits' or the
// default of 8 MiB) fails; a stop request aborts.
[[nodiscard]] std::optional<std::string> DownloadToMemory(const std::string& url, std::stop_token stop = {},
                                                          const TransferLimits& limits = {});

} // namespace pxr9::foundation
