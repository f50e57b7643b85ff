#pragma once
// A temporary program folder for tests: made the answer of GetAppDir for the object's lifetime,
// and removed with everything in it afterwards. It starts with the shipped config/keys.ini (found
// beside the test program, where the build copies the resources) and nothing else.

#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace pxr9::foundation::testing {

class AppDirSandbox final
{
public:
    AppDirSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-app-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        m_root = pattern;
        const std::filesystem::path shippedKeys = std::filesystem::path(GetAppDir().ToUtf8()) / "config/keys.ini";
        std::filesystem::create_directories(m_root / "config");
        std::error_code copyError;
        std::filesystem::copy_file(shippedKeys, m_root / "config/keys.ini", copyError);
        if (copyError) {
            ADD_FAILURE() << "cannot copy " << shippedKeys << ": " << copyError.message();
        }
        m_appDir.emplace(CString(m_root.string()));
    }
    ~AppDirSandbox()
    {
        m_appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    AppDirSandbox(const AppDirSandbox&) = delete;
    AppDirSandbox& operator=(const AppDirSandbox&) = delete;

    [[nodiscard]] std::filesystem::path Path(std::string_view relative) const { return m_root / relative; }

    // Writes the bytes to the relative path, creating its folders.
    void Write(std::string_view relative, std::string_view bytes) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    [[nodiscard]] std::string Read(std::string_view relative) const
    {
        std::ifstream file(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_root;
    std::optional<core::ScopedAppDir> m_appDir;
};

} // namespace pxr9::foundation::testing
