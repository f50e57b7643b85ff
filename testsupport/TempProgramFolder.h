#pragma once
// A temporary program folder for tests: GetAppDir answers it for the object's lifetime, and it is
// removed with everything in it afterwards.

#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pxr9::core::testing {

class TempProgramFolder
{
public:
    // The folder's name is the prefix and a random suffix.
    explicit TempProgramFolder(std::string_view prefix) : m_folder(prefix), m_appDir(CString(m_folder.Path().string()))
    {
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return m_folder.Path(); }
    [[nodiscard]] std::filesystem::path Path(std::string_view relative) const { return Root() / relative; }

    // Writes the bytes to a file below the folder, creating its folders.
    void Write(std::string_view relative, std::string_view bytes) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The file's bytes; empty when it cannot be read.
    [[nodiscard]] std::string Read(std::string_view relative) const
    {
        std::ifstream file(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    TemporaryFolder m_folder;
    ScopedAppDir m_appDir; // declared after the folder: restored before the folder is removed
};

} // namespace pxr9::core::testing
