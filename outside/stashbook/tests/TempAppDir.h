/*
 * Makes a uniquely named folder and directs GetAppDir to it through ScopedAppDir, so code under
 * test reads and writes there.
 */
#pragma once
// A fresh temporary folder that GetAppDir answers for the test's lifetime; removed afterwards.

#include "platform/core/CString.h"
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace pxr9::stashbook::testing {

class TempAppDir final
{
public:
    TempAppDir()
    {
        // mkdtemp writes the unique name over the X characters, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-stashbook-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        m_appDir.emplace(CString(m_path.string()));
    }
    ~TempAppDir()
    {
        // Ends the redirection first, so GetAppDir does not name a folder that is already gone.
        m_appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time.
    TempAppDir(const TempAppDir&) = delete;
    TempAppDir& operator=(const TempAppDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

    void WriteFile(const std::string& relative, const std::string& contents) const
    {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends exactly as given.
        std::ofstream(file, std::ios::binary) << contents;
    }

private:
    std::filesystem::path m_path;
    std::optional<core::ScopedAppDir> m_appDir;
};

} // namespace pxr9::stashbook::testing
