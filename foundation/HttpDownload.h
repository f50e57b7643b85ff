#pragma once
// A plain GET of a whole reply into memory, as the web dialogs' background downloads need it.

#include <optional>
#include <stop_token>
#include <string>

namespace pxr9::foundation {

// The body of a 200 reply; empty optional when the transfer fails, the status is not 200, or fewer
// bytes arrive than the reply announced. A "407 proxy authentication required" answer is tried once
// more with empty proxy credentials. A reply without a length is kept whole. Connects time out
// after 60 s; a stop request aborts.
[[nodiscard]] std::optional<std::string> DownloadToMemory(const std::string& url, std::stop_token stop = {});

} // namespace pxr9::foundation
