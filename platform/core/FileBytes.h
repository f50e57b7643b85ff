#pragma once
// Reading a whole file into memory. A folder, a missing file or a read error gives no bytes rather
// than an exception, so damaged installations read as "absent" everywhere.

#include "platform/core/CString.h"

#include <optional>
#include <string>

namespace pxr9::core {

// The file's bytes; empty optional when the path is not a readable regular file.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const CString& path);

} // namespace pxr9::core
