/*
 * Makes folders and files that belong to their user alone, setting the permission bits explicitly
 * after creation because the process umask can alter those requested.
 */
#include "platform/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pxr9::core {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

} // namespace

bool CreatePrivateDirectory(const CString& path)
{
    const std::string folder = path.ToUtf8();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) && ::chmod(folder.c_str(), kPrivateFolderMode) == 0;
}

bool KeepFilePrivate(const CString& path)
{
    const std::filesystem::path file(path.ToUtf8());
    if (file.has_parent_path() && !CreatePrivateDirectory(CString(file.parent_path().string())))
        return false;
    // No O_TRUNC, so existing content stays; O_NOFOLLOW makes a symbolic link at the path fail.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0)
        return false;
    // The mode given to open applies to a new file only.
    const bool made = ::fchmod(fd, kPrivateFileMode) == 0;
    return ::close(fd) == 0 && made;
}

} // namespace pxr9::core
