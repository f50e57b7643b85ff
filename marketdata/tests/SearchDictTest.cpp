/*
 * Checks code search and the initials taken from Chinese names. Each search test builds a small
 * CodeTable in memory, runs one text through a new CSearchDict and compares the set of ids found.
 * The display language is state shared by the whole process and decides whether initials are
 * searched, so the fixture sets it before each test and marks it as not read afterwards. The last
 * tests call the static conversion and the text classifier directly, without a table.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/DisplayLanguage.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/SearchDict.h"
#include "marketdata/SearchText.h"

namespace pxr9::marketdata::testing {
namespace {

// The id serves both as map key and as nCodeId, so a repeated id would replace the earlier row.
CodeTable Table(std::initializer_list<std::tuple<int, const wchar_t*, const wchar_t*, const wchar_t*>> rows)
{
    CodeTable table;
    for (const auto& [id, code, simplified, display] : rows) {
        CodeInfo info;
        info.nCodeId = id;
        info.strCode = code;
        info.strSimplifiedName = simplified;
        info.strDisplayName = display;
        table[id] = info;
    }
    return table;
}

std::set<int> Search(const CodeTable& table, const CString& text)
{
    CSearchDict search;
    std::set<int> found;
    search.Search(table, 1, text, found);
    return found;
}

class SearchDictTest : public ::testing::Test
{
protected:
    void SetUp() override { SetDisplayLanguage(0); }
    void TearDown() override { SetDisplayLanguage(kLanguageNotRead); }
};

TEST_F(SearchDictTest, TellingCharactersHaveTheirInitialSets)
{
    // The number is the index of a set of possible initials, not a letter: one character may have
    // several readings, as the second has a and e.
    const auto setOf = [](const wchar_t* ch) { return CSearchDict::NameSets(ch).at(0); };
    EXPECT_EQ(setOf(L"啊"), 0);   // a
    EXPECT_EQ(setOf(L"阿"), 1);   // a/e
    EXPECT_EQ(setOf(L"肮"), 3);   // a/h
    EXPECT_EQ(setOf(L"齄"), 113); // z
}

TEST_F(SearchDictTest, InitialsMatchAnyReadingOfACharacter)
{
    const CodeTable table = Table({{1, L"X1", L"阿饿", L"Alpha"}, {2, L"X2", L"黄金", L"Gold"}});
    EXPECT_EQ(Search(table, L"ae"), std::set<int>{1});
    EXPECT_EQ(Search(table, L"hj"), std::set<int>{2});
}

TEST_F(SearchDictTest, SpacesInNamesAreSkippedUnlessTheTextHasOne)
{
    const CodeTable table = Table({{1, L"X1", L"黄 金", L"d1"}});
    EXPECT_EQ(Search(table, L"hj"), std::set<int>{1});
    EXPECT_EQ(Search(table, L"h j"), std::set<int>{1});
    // The trailing space finds nothing to match after the second character, while the space in "h
    // j" meets the one inside the name.
    EXPECT_TRUE(Search(table, L"hj ").empty());
}

TEST_F(SearchDictTest, ScanRestartsAtTheMismatchedCharacter)
{
    // Initials a, a, a, b: "aab" fails because the scan never goes back to the second character.
    const CodeTable table = Table({{1, L"X1", L"啊啊啊白", L"d1"}});
    // The first two initials match, the third a is not b, and the scan starts again at that third
    // character; the a after it is then b, so the text fails.
    EXPECT_TRUE(Search(table, L"aab").empty());
    EXPECT_EQ(Search(table, L"ab"), std::set<int>{1});
}

TEST_F(SearchDictTest, TextKindSelectsTheMatchers)
{
    const CodeTable table = Table({{1, L"XAUUSD", L"黄金", L"黄金,现货"}, {2, L"AB-1", L"白", L"B-1"}});
    struct Case
    {
        const wchar_t* text;
        std::set<int> expected;
        const char* why;
    };
    const Case cases[] = {
        {L"xau", {1}, "letters search codes"},
        {L"hj", {1}, "letters search initials"},
        {L"B-1", {2}, "punctuation searches display names only"},
        {L",现", {1}, "punctuation in Chinese searches display names"},
        {L"黄金", {1}, "Chinese searches display names"},
        {L"", {}, "empty finds nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(table, c.text), c.expected) << c.why;
}

TEST_F(SearchDictTest, EnglishLanguageDoesNotSearchInitials)
{
    SetDisplayLanguage(2);
    const CodeTable table = Table({{1, L"X1", L"黄金", L"Gold"}});
    EXPECT_TRUE(Search(table, L"hj").empty());
}

TEST_F(SearchDictTest, StopsAtFiftyCodes)
{
    CodeTable table;
    for (int id = 1; id <= 80; ++id) {
        CodeInfo info;
        info.nCodeId = id;
        info.strCode.Format(L"EUR%d", id);
        table[id] = info;
    }
    EXPECT_EQ(Search(table, L"eur").size(), 50u);
}

TEST_F(SearchDictTest, TextsOutsideTheCodePageFindNothing)
{
    CSearchDict search;
    // The 9 put in beforehand shows that a refused text also empties the caller's set.
    std::set<int> found{9};
    EXPECT_FALSE(search.Search(Table({{1, L"X", L"", L""}}), 1, L"\U0001F600", found));
    EXPECT_TRUE(found.empty());
}

TEST_F(SearchDictTest, JianpinGivesUpperCaseInitials)
{
    // A character with two readings gives one letter here, A from a/e. Digits stay, spaces and
    // signs drop out, and full-width letters and digits become plain ones.
    EXPECT_EQ(CSearchDict::GetJianpinFromHanzi(L"阿5"), L"A5");
    EXPECT_EQ(CSearchDict::GetJianpinFromHanzi(L"黄 金*"), L"HJ");
    EXPECT_EQ(CSearchDict::GetJianpinFromHanzi(L"ｘ１"), L"X1");
}

TEST_F(SearchDictTest, ClassifiesTexts)
{
    struct Case
    {
        std::string text;
        int kind;
        std::string normalised;
        bool spaceFlag;
    };
    const Case cases[] = {
        {"AbC", kSearchLetters, "abc", true},
        {"12", kSearchOther, "12", true},
        {"a b", kSearchLetters, "a b", false},
        {"a,b", kSearchRejected, "", true},
        {"", kSearchRejected, "", true},
        {"\xBB\xC6", kSearchChinese, "\xBB\xC6", true},
        {"\xA1\xA1", kSearchRejected, "\xA1\xA1", false},
    };
    for (const Case& c : cases) {
        std::string normalised;
        bool spaceFlag = true;
        EXPECT_EQ(ClassifySearchText(c.text, normalised, spaceFlag), c.kind) << c.text;
        // For a rejected text that is not empty the normalised output is left unchecked, so
        // callers should not rely on it; the kind and the space flag are compared in each case.
        if (c.kind != kSearchRejected || c.text.empty()) {
            EXPECT_EQ(normalised, c.normalised) << c.text;
        }
        EXPECT_EQ(spaceFlag, c.spaceFlag) << c.text;
    }
}

} // namespace
} // namespace pxr9::marketdata::testing
