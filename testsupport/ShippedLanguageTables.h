#pragma once
// The shipped language tables (resources/Glossa) in a temporary program folder, with the language
// library loaded in the language a test asks for; freed again with the object.

#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace pxr9::testing {

class ShippedLanguageTables
{
public:
    explicit ShippedLanguageTables(std::string_view prefix) : m_folder(prefix)
    {
        std::filesystem::copy(SourceDir() / "resources" / "Glossa", m_folder.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    ShippedLanguageTables(const ShippedLanguageTables&) = delete;
    ShippedLanguageTables& operator=(const ShippedLanguageTables&) = delete;
    ~ShippedLanguageTables() { Free(); }

    // Loads the language library in the language (0 simplified Chinese, 1 traditional Chinese,
    // 2 English).
    void Use(int language)
    {
        Free();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language)) << "language " << language;
    }

    [[nodiscard]] const core::testing::TempProgramFolder& Folder() const { return m_folder; }

private:
    // The interface language chosen goes with the library: a later test reads its own.
    static void Free()
    {
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
    }

    core::testing::TempProgramFolder m_folder;
};

} // namespace pxr9::testing
