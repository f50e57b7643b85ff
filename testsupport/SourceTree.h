#pragma once
// Where the test programs find the source tree (its resources/ and the pictures they compare with),
// and where they leave the pictures they make for people to look at.

#include <filesystem>
#include <string_view>

namespace pxr9::testing {

// The folder ctest names in PXR9_SOURCE_DIR, else the source tree the program was built from, so a
// test program started by hand from build/bin finds the same files.
std::filesystem::path SourceDir();

// screenshots/<sub> beside the test program (build/bin), made on first use. Pictures never go into
// the working folder: a program started by hand from the source root would overwrite the pictures
// kept in the repository.
std::filesystem::path PictureFolder(std::string_view sub = {});

} // namespace pxr9::testing
