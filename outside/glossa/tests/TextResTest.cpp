/*
 * Runs the process-wide text object against table files written into a temporary program folder.
 * Each test starts with no instance, writes the tables it needs, and only then loads, because a
 * library is read once and kept. The cases cover the choice of language, the base form, missing
 * files, menus and the reset done by DestroyInstance.
 */
#include "outside/glossa/TextRes.h"

#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Gives each test its own program folder with an empty Glossa folder inside, and makes sure that
// no text object from another test is alive.
class TextResFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glossa-app-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern has to be a writable string and
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::create_directories(m_dir / "Glossa");
        // The optional lets the override start here and end in TearDown, before the folder is
        // deleted.
        m_appDir.emplace(CString(m_dir.string()));
        // An instance left by an earlier test would still hold its own language and tables.
        CTextRes::DestroyInstance();
    }
    void TearDown() override
    {
        CTextRes::DestroyInstance();
        m_appDir.reset();
        std::filesystem::remove_all(m_dir);
    }

    void WriteTable(const char* name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load reads it.
        std::ofstream(m_dir / "Glossa" / name, std::ios::binary) << bytes;
    }

    void WriteThreeLanguages() const
    {
        // The three texts of id 100 differ, so the result tells which file was read.
        WriteTable("GlossaGB.txt", "100\t\xE8\xA1\x8C\xE6\x83\x85\n");
        WriteTable("GlossaBig5.txt", "100\t\xE8\xA1\x8C\xE6\x83\x85 TW\n");
        WriteTable("GlossaEn.txt", "100\tQuotes\n");
    }

    std::filesystem::path m_dir;
    std::optional<pxr9::core::ScopedAppDir> m_appDir;
};

TEST_F(TextResFixture, StartsInSimplifiedChinese)
{
    EXPECT_EQ(CTextRes::GetInstance()->GetLangType(), CTextRes::kSimplifiedChinese);
}

TEST_F(TextResFixture, LoadsTheTextOfTheCurrentLanguage)
{
    WriteThreeLanguages();
    const struct
    {
        int langType;
        std::wstring expected;
    } cases[] = {
        {0, L"\u884C\u60C5"},  {1, L"\u884C\u60C5 TW"},
        {2, L"Quotes"},        {3, L"\u884C\u60C5"}, // Vietnamese reads the simplified library.
        {-1, L"\u884C\u60C5"},                       // So does any unknown type.
        {2, L"Quotes"},                              // Switching back reuses the loaded table.
    };
    CTextRes* res = CTextRes::GetInstance();
    for (const auto& c : cases) {
        res->SetLangType(c.langType);
        // The type is stored as given, even 3 or -1; it is mapped to a library only when a text is
        // loaded.
        EXPECT_EQ(res->GetLangType(), c.langType);
        EXPECT_EQ(res->LoadStringW(100, CTextRes::kCurrentLanguage).Str(), c.expected) << c.langType;
    }
}

TEST_F(TextResFixture, BaseFormReadsSimplifiedChineseWhateverTheLanguage)
{
    WriteThreeLanguages();
    CTextRes* res = CTextRes::GetInstance();
    res->SetLangType(CTextRes::kEnglish);
    EXPECT_EQ(res->LoadStringW(100, CTextRes::kBaseLanguage).Str(), L"\u884C\u60C5");
    EXPECT_EQ(res->LoadStringW(100, CTextRes::kCurrentLanguage).Str(), L"Quotes");
}

TEST_F(TextResFixture, MissingTablesAndUnknownIdsGiveEmptyTextsAndNoMenus)
{
    WriteTable("GlossaGB.txt", "100\tone\n");
    CTextRes* res = CTextRes::GetInstance();
    EXPECT_TRUE(res->LoadStringW(101).IsEmpty());
    // No menu file was written, so the library has texts but an empty menu table.
    EXPECT_FALSE(res->LoadMenuFromId(5673).has_value());
    res->SetLangType(CTextRes::kTraditionalChinese);
    // Id 100 exists in the simplified table, yet a missing traditional table does not fall back to
    // it.
    EXPECT_TRUE(res->LoadStringW(100).IsEmpty());
}

TEST_F(TextResFixture, LoadsMenusOfTheCurrentLanguage)
{
    WriteTable("GlossaGB.menus.txt", "5673\t0\tpopup\tK\n5673\t1\t33244\t\xE5\x8F\x98\xE6\x9B\xB4\n");
    WriteTable("GlossaEn.menus.txt", "5673\t0\tpopup\tK\n5673\t1\t33244\tChange\n");
    CTextRes* res = CTextRes::GetInstance();
    res->SetLangType(CTextRes::kEnglish);
    const auto menu = res->LoadMenuFromId(5673);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 1u);
    ASSERT_EQ(menu->items[0].children.size(), 1u);
    EXPECT_EQ(menu->items[0].children[0].commandId, 33244u);
    EXPECT_EQ(menu->items[0].children[0].text.Str(), L"Change");
    // English is still current; the base form loads the simplified library at this point, for the
    // first time in this test.
    EXPECT_EQ(res->LoadMenuFromId(5673, CTextRes::kBaseLanguage)->items[0].children[0].text.Str(), L"\u53D8\u66F4");
}

TEST_F(TextResFixture, DestroyInstanceForgetsLanguageAndTables)
{
    WriteTable("GlossaGB.txt", "100\told\n");
    CTextRes::GetInstance()->SetLangType(CTextRes::kEnglish);
    // Only the simplified file exists, so with English current the base form is needed to reach
    // it.
    EXPECT_TRUE(CTextRes::GetInstance()->LoadStringW(100, CTextRes::kBaseLanguage) == L"old");
    WriteTable("GlossaGB.txt", "100\tnew\n");
    // The file has changed on disk, but the table loaded before is still the one in use.
    EXPECT_TRUE(CTextRes::GetInstance()->LoadStringW(100, CTextRes::kBaseLanguage) == L"old");

    CTextRes::DestroyInstance();
    EXPECT_EQ(CTextRes::GetInstance()->GetLangType(), CTextRes::kSimplifiedChinese);
    // The default form finds the simplified text because the new object is back at language type
    // 0.
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(100).Str(), L"new");
}

} // namespace
