#pragma once
// Checks a package entry's stored name before it becomes a path below the staging folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace pxr9::updater {

// Names of this many bytes or more are refused.
inline constexpr std::size_t kMaxEntryNameBytes = 260;

struct EntryPath
{
    std::filesystem::path relative; // lexically normal, relative, non-empty
    bool isFolder = false;          // the stored name ended with a separator
};

// The relative path of an entry named `name` (UTF-8, '/' or '\\' as separators), or nothing when
// the name is empty, too long, absolute, names a drive, or holds ':', NUL or another control character, "." or ".."
// components.
[[nodiscard]] std::optional<EntryPath> CheckEntryName(std::string_view name);

// True when `path` lies strictly inside `root` once symbolic links of existing parents are
// resolved.
[[nodiscard]] bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& path);

} // namespace pxr9::updater
