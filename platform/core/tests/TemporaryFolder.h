#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include "platform/core/CString.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pxr9::core::testing {

class TemporaryFolder final
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-core-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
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
