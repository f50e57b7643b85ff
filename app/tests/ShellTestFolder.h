#pragma once
// A program folder for the shell's window tests: the installed language tables, settings, pictures
// and pages copied from the source tree, and GetAppDir pointing at it.

#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"

#include <cstdlib>
#include <filesystem>

namespace pxr9::app::testing {

class ShellTestFolder
{
public:
    explicit ShellTestFolder(std::string_view prefix) : m_folder(prefix)
    {
        const std::filesystem::path source = pxr9::testing::SourceDir();
        for (const char* name : {"Glossa", "config", "company", "img", "htmlpage"})
            std::filesystem::copy(source / "resources" / name, m_folder.Path(name),
                                  std::filesystem::copy_options::recursive);
    }

    [[nodiscard]] const pxr9::core::testing::TempProgramFolder& Folder() const { return m_folder; }

private:
    pxr9::core::testing::TempProgramFolder m_folder;
};

} // namespace pxr9::app::testing
