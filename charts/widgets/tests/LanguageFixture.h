#pragma once
// A program folder holding the source tree's language tables, with the language library loaded in
// simplified Chinese (or the language a test asks for).

#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace pxr9::widgets::testing {

class LanguageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path source = pxr9::testing::SourceDir();
        std::filesystem::copy(source / "resources" / "Glossa", folder.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        UseLanguage(0);
    }

    static void UseLanguage(int language)
    {
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
    }

    core::testing::TempProgramFolder folder{"pxr9-widgets"};
};

} // namespace pxr9::widgets::testing
