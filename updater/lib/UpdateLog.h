#pragma once
// The installation log "Update2.log": one line per entry, "HH:MM:SS: message\r\n", appended.

#include <filesystem>
#include <string>

namespace pxr9::updater {

inline constexpr const char* kUpdateLogName = "Update2.log";

// Appends one line to folder/Update2.log (created when missing); a message longer than 1024
// characters is cut. Failures are ignored: the log never stops an update.
void WriteUpdateLog(const std::filesystem::path& folder, const std::string& message);

} // namespace pxr9::updater
