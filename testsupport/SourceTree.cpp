/*
 * Finds the source tree through the environment or a built-in default, and the picture folder
 * through the running program.
 */
#include "testsupport/SourceTree.h"

#include <cstdlib>

namespace pxr9::testing {

std::filesystem::path SourceDir()
{
    const char* named = std::getenv("PXR9_SOURCE_DIR");
    return named != nullptr ? named : PXR9_DEFAULT_SOURCE_DIR;
}

std::filesystem::path PictureFolder(std::string_view sub)
{
    // The link names the executable itself, so the working folder plays no part.
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    if (!sub.empty())
        folder /= sub;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace pxr9::testing
