#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace pxr9::core::testing {

class TemporaryFolder final
{
public:
    // The folder's name is the prefix and a random suffix.
    explicit TemporaryFolder(std::string_view prefix = "pxr9-core")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    // A path inside the folder, as the '/'-separated CString the code under test takes.
    [[nodiscard]] CString File(const std::string& relative) const { return CString((m_path / relative).string()); }

private:
    std::filesystem::path m_path;
};

} // namespace pxr9::core::testing
