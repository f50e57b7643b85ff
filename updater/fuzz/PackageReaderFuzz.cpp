// Feeds arbitrary bytes to the package reader as an update package: the directory, every entry's
// name, sizes, compression and CRC are read from them and the entries unpacked into a scratch
// folder. Any crash, out-of-bounds access, hang or file written outside the folder is a failure.

#include "updater/lib/PackageReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& Scratch()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-zipfuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path package = Scratch() / "package.zip";
    const std::filesystem::path staging = Scratch() / "staging";
    if (std::FILE* file = std::fopen(package.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    (void)pxr9::updater::ExtractPackage(staging, package);
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    // Nothing may land beside the staging folder.
    for (const auto& entry : std::filesystem::directory_iterator(Scratch())) {
        if (entry.path() != package)
            std::abort();
    }
    return 0;
}
