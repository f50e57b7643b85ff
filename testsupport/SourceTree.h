#pragma once
// Where the test programs find the source tree (its resources/ and the pictures they compare with).

#include <filesystem>

namespace pxr9::testing {

// The folder ctest names in PXR9_SOURCE_DIR, else the source tree the program was built from, so a
// test program started by hand from build/bin finds the same files.
std::filesystem::path SourceDir();

} // namespace pxr9::testing
