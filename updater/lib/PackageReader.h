#pragma once
// Unpacks an update package (a ZIP archive, stored or deflated entries) into a staging folder with
// minizip. Every entry is checked before anything is written: its name (EntryName.h), its sizes
// and, once inflated, its CRC-32. The first bad entry fails the whole extraction.

#include <filesystem>
#include <functional>
#include <string>

namespace pxr9::updater {

struct ExtractResult
{
    bool ok = false;
    std::string message; // why it failed; empty on success
    std::size_t files = 0;
};

// Limits a damaged or hostile package cannot exceed.
inline constexpr std::size_t kMaxPackageEntries = 100000;
inline constexpr std::uint64_t kMaxEntryBytes = 4ULL << 30;

// Called after each file is written, with its path relative to the folder.
using ExtractObserver = std::function<void(const std::filesystem::path& relative)>;

// Unpacks package into folder (created when missing). On failure the folder may hold part of the
// package; the caller deletes it.
[[nodiscard]] ExtractResult ExtractPackage(const std::filesystem::path& folder, const std::filesystem::path& package,
                                           const ExtractObserver& observer = {});

} // namespace pxr9::updater
