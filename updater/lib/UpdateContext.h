#pragma once
// What the updater's start-up learns and its other parts read: language, folders, the package
// address and version. Paths are UTF-8 and folders end with '/'.

#include <string>
#include <vector>

namespace pxr9::updater {

struct UpdateContext
{
    int language = 0; // 0 simplified Chinese, 1 traditional Chinese, 2 English
    int theme = 0;    // the wizard's look: 0 the terminal's dark theme, 1 its light theme
    std::string installFolder;
    std::string companyTag;
    std::string packageUrl;
    std::string comment;
    std::string version;
    std::string restartExe = "PXR9";
    std::string moduleFolder;
    std::string tempCopyFolder;
    std::string extractFolder;
    // Package addresses tried in order: the main packages and the resource packages.
    std::vector<std::string> packageUrls;
    std::vector<std::string> resourcePackageUrls;
    // The value update_config keeps under kind code 2; nothing reads it.
    std::string spareConfig;
};

// The terminal started after an update when the command line names none.
inline constexpr const char* kDefaultRestartExe = "PXR9";

} // namespace pxr9::updater
