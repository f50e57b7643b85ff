#pragma once
// The update notes page "updateInfo.html" the wizard shows: written by the terminal's version check,
// or by the updater itself when the page is missing.

#include <filesystem>
#include <string>

namespace pxr9::updater {

inline constexpr const char* kUpdateInfoPageName = "updateInfo.html";
// The notes used when the command line carries none.
inline constexpr const char* kDefaultComment = "平台功能优化";

// The page's text (UTF-8, CR LF line ends) for the version and the notes; the notes are escaped.
[[nodiscard]] std::string BuildUpdateInfoPage(const std::string& version, const std::string& comment);

// Returns folder/updateInfo.html after writing it when it does not exist yet; an existing page is
// never rewritten.
std::filesystem::path WriteUpdateInfoHtml(const std::filesystem::path& folder, const std::string& version,
                                          std::string comment);

} // namespace pxr9::updater
