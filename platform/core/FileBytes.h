#pragma once
// Reading a whole file into memory. A folder, a missing file or a read error gives no bytes rather
// than an exception, so damaged installations read as "absent" everywhere. Files that come from
// outside (lists and documents the broker sends, files a user may have replaced) are read with a
// bound: a larger one is not read, and one run-log line says so, so that a broken or hostile file
// costs neither the memory nor the time of its size.

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pxr9::core {

// The file's bytes; empty optional when the path is not a readable regular file.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const CString& path);
// The same for a file of at most `maxBytes`; a larger file (or one that grows past the bound while
// it is read) gives nothing, sets errno to EFBIG and is logged once per read.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const CString& path, std::uint64_t maxBytes);

} // namespace pxr9::core
