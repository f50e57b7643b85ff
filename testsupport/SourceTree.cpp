#include "testsupport/SourceTree.h"

#include <cstdlib>

namespace pxr9::testing {

std::filesystem::path SourceDir()
{
    const char* named = std::getenv("PXR9_SOURCE_DIR");
    return named != nullptr ? named : PXR9_DEFAULT_SOURCE_DIR;
}

} // namespace pxr9::testing
