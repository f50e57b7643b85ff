// The formula editor's rules without a window: what a parameter cell shows, which names a
// parameter or a formula may have, how the horizontal lines are read, what the test reports for
// faults of the grid, the lines and the text (hostile sizes included), what a save stores and how
// the count of common sub-chart formulas moves.

#include "testsupport/CStringPrinter.h"

#include "formula/FormulaNameLists.h"
#include "formulaui/FormulaEditorSave.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace pxr9::formulaui {
namespace {

// The float with exactly the bits that mark an unused line slot. The tests below compare slots
// with ==, which works only because this pattern is no NaN, since a NaN would not equal itself.
const float kEmptyLevel = std::bit_cast<float>(CFormularContent::kEmptyLevelBits);

TEST(FormulaEditorCells, ShowStoredValuesWithoutTrailingZerosAndNoValueAsEmpty)
{
    // The value -1000 stands for "no value" and gives an empty cell, while 0 is a real value and
    // shows as "0". The smallest case, 0.0001, must keep its four decimals and not turn into "0"
    // or an exponent.
    const std::pair<float, const wchar_t*> cases[] = {
        {12.5F, L"12.5"},   {3.0F, L"3"},     {-1000.0F, L""},      {0.0F, L"0"},
        {-2.25F, L"-2.25"}, {100.0F, L"100"}, {0.0001F, L"0.0001"},
    };
    for (const auto& [value, shown] : cases) {
        EXPECT_EQ(FormatParamCell(value), CString(shown)) << value;
    }
}

TEST(FormulaEditorNames, ParameterNamesBeginWithALetterAndHoldNoSigns)
{
    // An id of 0 means the name is accepted. A bad first character gives 19556 and a bad later one
    // 19560. The underscore is refused only in first place, so "_n" fails and "a_b" passes.
    // Chinese characters count as letters.
    const std::pair<const wchar_t*, UINT> cases[] = {
        {L"n", 0},      {L"N1", 0},     {L"短期", 0},   {L" n 2", 0}, // blanks are removed first
        {L"_n", 19556}, {L"1n", 19556}, {L"+n", 19556}, {L"n-1", 19560}, {L"n.5", 19560}, {L"a_b", 0},
    };
    for (const auto& [name, textId] : cases) {
        EXPECT_EQ(CheckParamName(name), textId) << CString(name).ToUtf8();
    }
}

TEST(FormulaEditorNames, FormulaNamesAreShortPlainAndNotReserved)
{
    // The limit is ten characters and a trailing blank counts: "ABCDEFGHI " has ten and passes,
    // "ABCDEFGHIJ " has eleven and fails. "STOCK FILTER" has twelve characters yet answers 18648,
    // so the reserved names are looked up before the length is judged. Slashes, backslashes and
    // line breaks have their own id, 32201.
    const std::pair<const wchar_t*, UINT> cases[] =
        {
            {L"ABCDEFGHIJ", 0},
            {L"ABCDEFGHIJK", 18812},
            {L"ABCDEFGHI ", 0},
            {L"ABCDEFGHIJ ", 18812},
            {L"", 18648},
            {L"   ", 18648},
            {L"STOCK FILTER", 18648},
            {L"STOCKMODEKLINE", 18648},
            {L"stockfilter", 18812}, // not reserved in lower case, but one character too long
            {L"stockmodek", 0},
            {L"../etc", 32201},
            {L"a\\b", 32201},
            {L"a\nb", 32201},
            {L"均线", 0},
        };
    for (const auto& [name, textId] : cases) {
        EXPECT_EQ(CheckFormulaName(name), textId) << CString(name).ToUtf8();
    }
}

TEST(FormulaEditorLevels, AreReadUpToSevenValuesSeparatedBySemicolonsOrLineBreaks)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<float> values;
    };
    // Empty pieces take no slot: in "-5.5\r\n0;;12" both the "\r\n" and the ";;" separate just
    // once, so 12 lands in slot 2. An eighth value is dropped here without a fault; it is
    // TestFormula that reports it.
    const Case cases[] = {
        {L"20;80", {20, 80}},
        {L"20;80;", {20, 80}},
        {L"-5.5\r\n0;;12", {-5.5F, 0, 12}},
        {L"1\n2", {1, 2}},
        {L"", {}},
        {L"1;2;3;4;5;6;7;8", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        const FormulaLevels levels = ParseLevels(c.text);
        // Walks all slots and not just the expected values, so a slot left at 0 instead of the
        // empty mark fails as well. A 0 there would read as a real line at zero.
        for (std::size_t slot = 0; slot < levels.size(); ++slot) {
            const float expected = slot < c.values.size() ? c.values[slot] : kEmptyLevel;
            EXPECT_EQ(levels[slot], expected) << CString(c.text).ToUtf8() << " slot " << slot;
        }
    }
}

TEST(FormulaEditorLevels, AreShownAsTheEditorListsThem)
{
    CFormularContent formula;
    // Every slot is set to the empty mark first, so the test does not depend on what a new formula
    // holds.
    std::fill(std::begin(formula.m_fixed.levels), std::end(formula.m_fixed.levels), kEmptyLevel);
    EXPECT_EQ(FormatLevels(formula), CString());
    formula.m_fixed.levels[0] = 20;
    formula.m_fixed.levels[1] = 80.5F;
    // Lines are shown with two decimals, unlike the parameter cells, and each one ends in a
    // semicolon, the last included. ParseLevels accepts that closing semicolon, so the shown text
    // can be read back.
    EXPECT_EQ(FormatLevels(formula), CString(L"20.00;80.50;"));
}

// Fills the table from the top and leaves the remaining rows as they are constructed. The number
// of rows is not checked against the table, so a longer list would write past its end.
FormulaParamTable Params(std::initializer_list<FormulaParamTexts> rows)
{
    FormulaParamTable table;
    std::copy(rows.begin(), rows.end(), table.begin());
    return table;
}

struct TestCase
{
    const char* what;
    FormulaParamTable params;
    std::wstring levels;
    std::wstring text;
    // Tells where the fault is, with -1 for none. A grid cell is row times 10 plus column, both
    // counted from 1: the default (column 4) of row 2 is 24. A fault in the lines is 1000 plus the
    // character offset, so the comma in "20,5;80" gives 1002. A fault in the text is the plain
    // offset from 0.
    int position;
    // The id is 0 for a pass but also for a compiler fault, whose message comes in the result's
    // text alone. Success must therefore be judged by the position.
    UINT textId;
};

TEST(FormulaEditorTest, ReportsTheFirstFaultWhereTheUserMustMendIt)
{
    const FormulaParamTexts n{L"N", L"100", L"1", L"5"};
    // The order of the checks decides some cases. With a nameless row and a bad line together, the
    // line fault is the one reported. A row with a name but no values ends the grid check, so the
    // nameless third row below it goes unreported. The name "ma" clashes with the function MA
    // whatever its case. Eight lines give 1015, the end of a text of 15 characters.
    const TestCase cases[] = {
        {"a sound formula", Params({n}), L"20;80", L"MA(CLOSE,N);", -1, 0},
        {"no name", Params({{L"", L"100", L"1", L"5"}}), L"", L"MA(CLOSE,5);", 11, 18564},
        {"bad first letter", Params({{L"1n", L"100", L"1", L"5"}}), L"", L"MA(CLOSE,5);", 11, 19556},
        {"empty maximum", Params({{L"n", L"", L"1", L"5"}}), L"", L"MA(CLOSE,N);", 12, 19484},
        {"minimum no number", Params({{L"n", L"100", L"1e", L"5"}}), L"", L"MA(CLOSE,N);", 13, 19488},
        {"default below minimum", Params({{L"n", L"100", L"10", L"5"}}), L"", L"MA(CLOSE,N);", 14, 19492},
        {"second row at fault", Params({n, {L"m", L"9", L"1", L"12"}}), L"", L"MA(CLOSE,N);", 24, 19492},
        {"a name-only row ends the check", Params({n, {L"m", L"", L"", L""}, {L"", L"x", L"", L""}}), L"",
         L"MA(CLOSE,N);", -1, 0},
        {"comma in a line", Params({n}), L"20,5;80", L"MA(CLOSE,N);", 1002, 19496},
        {"eight lines", Params({n}), L"1;2;3;4;5;6;7;8", L"MA(CLOSE,N);", 1015, 19500},
        {"a line fault replaces a grid fault", Params({{L"", L"1", L"1", L"1"}}), L"x", L"MA(CLOSE,5);", 1000, 19496},
        {"blank text", Params({n}), L"", L"  \r\n ", 0, 19564},
        {"no output line", Params({n}), L"", L"a:=CLOSE;", 8, 19524},
        {"parameter named like a function", Params({{L"ma", L"100", L"1", L"5"}}), L"", L"CLOSE;", 11, 19508},
        {"compiler fault", Params({n}), L"", L"x:CLOSE+;", 7, 0},
    };
    for (const TestCase& c : cases) {
        // TestFormula rewrites the lines it is given, so each case hands over its own copy and the
        // table stays const.
        CString levels = c.levels.c_str();
        const FormulaTestResult result = TestFormula(c.params, levels, c.text.c_str(), kIndicatorFormulaMode);
        EXPECT_EQ(result.position, c.position) << c.what;
        EXPECT_EQ(result.textId, c.textId) << c.what;
        EXPECT_EQ(result.Passed(), c.position == -1) << c.what;
        // The message is empty exactly when the test passes. This also covers the compiler fault,
        // which has no id but must still say something.
        EXPECT_EQ(result.text.IsEmpty(), result.Passed()) << c.what;
    }
}

TEST(FormulaEditorTest, TakesBlanksOutOfTheHorizontalLines)
{
    CString levels = L" 20 ; 80 ";
    // An empty parameter table is valid: the formula simply has no parameters.
    EXPECT_TRUE(TestFormula({}, levels, L"CLOSE;", kIndicatorFormulaMode).Passed());
    EXPECT_EQ(levels, CString(L"20;80"));
}

TEST(FormulaEditorTest, ConditionFormulasHaveExactlyOneOutput)
{
    CString levels;
    // A ":=" line is a helper value and no output, so the unnamed comparison after it is the
    // single output wanted.
    EXPECT_TRUE(TestFormula({}, levels, L"a:=CLOSE;CLOSE>a;", kConditionFormulaMode).Passed());
    const FormulaTestResult two = TestFormula({}, levels, L"x:CLOSE>OPEN;y:CLOSE<OPEN;", kConditionFormulaMode);
    EXPECT_EQ(two.textId, 19520u);
    EXPECT_EQ(two.position, 12); // the ";" that ends the first output
    // No output at all has its own id here, 19516, where an indicator formula answers 19524 for
    // the same text.
    EXPECT_EQ(TestFormula({}, levels, L"a:=CLOSE;", kConditionFormulaMode).textId, 19516u);
}

TEST(FormulaEditorTest, HostileTextsEndWithAClearFault)
{
    CString levels;
    // About four million digits in one number. The text is refused for its size with an id of its
    // own.
    const std::wstring huge = L"x:" + std::wstring(4 * 1024 * 1024, L'1') + L";";
    const FormulaTestResult tooLong = TestFormula({}, levels, huge.c_str(), kIndicatorFormulaMode);
    EXPECT_EQ(tooLong.textId, 32200u);

    // Balanced but 20000 levels deep. Reading it with one call per bracket could use up the stack,
    // so the test asks that a fault comes back at all and leaves open which one.
    const std::wstring deep = L"x:" + std::wstring(20000, L'(') + L"CLOSE" + std::wstring(20000, L')') + L";";
    const FormulaTestResult nested = TestFormula({}, levels, deep.c_str(), kIndicatorFormulaMode);
    EXPECT_FALSE(nested.Passed());
    EXPECT_FALSE(nested.text.IsEmpty());

    // A control character and a currency sign follow a valid start. The offset must be at least 2,
    // as the label "x:" at offsets 0 and 1 is sound.
    const FormulaTestResult strange = TestFormula({}, levels, L"x:CLOSE\x01+€;", kIndicatorFormulaMode);
    EXPECT_FALSE(strange.Passed());
    EXPECT_GE(strange.position, 2);
}

// A complete input that the save tests share and then vary. Several values are chosen because they
// are stored differently from how they are typed: the capital N, the password whose check is off
// and the horizon "其他".
FormulaEditorInput SoundInput()
{
    FormulaEditorInput input;
    input.name = L"MyMA";
    input.passwordOn = false;
    input.password = L"typed but off";
    input.description = L"均线";
    input.explanation = L"用法";
    input.paramNotes = L"N: 天数";
    input.kind = L"趋势";
    input.horizon = L"其他";
    input.common = true;
    input.mainChart = true;
    input.levelsText = L"20;80";
    input.params = Params({{L"N", L"100", L"1", L"5"}, {L"m", L"9", L"2", L"3"}});
    input.usablePeriods.fill(1);
    input.usablePeriods[3] = 0;
    input.formulaText = L"MA(CLOSE,N);";
    input.languageIndex = 2;
    return input;
}

TEST(FormulaEditorSave, StoresEveryFieldOfTheDefinition)
{
    CFormularContent formula;
    formula::FormulaNameLists kinds;
    StoreFormula(formula, SoundInput(), &kinds);
    EXPECT_EQ(formula.m_name, CString(L"MyMA"));
    EXPECT_EQ(formula.m_text, CString(L"MA(CLOSE,N);"));
    EXPECT_EQ(formula.m_fixed.isProtected, 0);
    EXPECT_TRUE(formula.m_password.IsEmpty()) << "a password without the check is not kept";
    // The typed horizon "其他" is not stored as such but becomes "中期".
    EXPECT_EQ(formula.m_horizon, CString(L"中期"));
    EXPECT_EQ(formula.m_fixed.mainChart, 1);
    EXPECT_EQ(formula.m_fixed.common, 1);
    EXPECT_EQ(formula.m_fixed.paramCount, 2);
    // Parameter names are stored in lower case, so the typed "N" becomes "n".
    EXPECT_EQ(formula.m_paramNames[0], CString(L"n"));
    EXPECT_EQ(formula.m_fixed.maximum[0], 100.0F);
    EXPECT_EQ(formula.m_fixed.minimum[1], 2.0F);
    EXPECT_EQ(formula.m_fixed.defaults[1], 3.0F);
    EXPECT_EQ(formula.m_fixed.levels[1], 80.0F);
    EXPECT_EQ(formula.m_fixed.levels[2], kEmptyLevel);
    EXPECT_EQ(formula.m_fixed.usablePeriods[3], 0);
    EXPECT_EQ(formula.m_category, CString(L"趋势"));
    // Saving also enters the category in the name lists it was given.
    EXPECT_EQ(kinds.List(formula::FormulaNameLists::kCategoryList), std::vector<CString>{L"趋势"});
    EXPECT_EQ(formula.m_descriptionLang[2], CString(L"均线"));
    EXPECT_EQ(formula.m_annotationLang[2], CString(L"N: 天数"));
    EXPECT_EQ(formula.m_explanationLang[2], CString(L"用法"));
    // The texts go into the slot of the chosen language, here 2, and leave slot 0 untouched.
    EXPECT_TRUE(formula.m_descriptionLang[0].IsEmpty());
    ASSERT_EQ(formula.m_periodParams.size(), 2u);
    // The first index is the parameter and the second the period. A new formula gets the default,
    // 5, as its period value.
    EXPECT_EQ(formula.m_periodParams[0].values[7], 5.0F);
}

TEST(FormulaEditorSave, RebuildsThePeriodValuesOnlyWhenTheParametersChanged)
{
    struct Case
    {
        const char* what;
        const wchar_t* typedName;
        int periodKey;
        bool rebuilt;
    };
    // The typed name is compared with the stored lower-case one before it is lowered itself. "N"
    // therefore differs from "n" and forces a rebuild, although the name stored afterwards is "n"
    // again.
    const Case cases[] = {
        {"same names", L"n", -1, false},
        {"a name typed in capitals counts as changed", L"N", -1, true},
        {"another name", L"k", -1, true},
    };
    for (const Case& c : cases) {
        CFormularContent formula;
        FormulaEditorInput input = SoundInput();
        input.params = Params({{L"n", L"100", L"1", L"5"}});
        StoreFormula(formula, input, nullptr);
        // The default is 5, so 42 can survive the second save only if the period values were not
        // rebuilt.
        formula.m_periodParams[0].values[4] = 42.0F; // a value set for one period
        input.params[0].name = c.typedName;
        input.periodKey = c.periodKey;
        StoreFormula(formula, input, nullptr);
        EXPECT_EQ(formula.m_periodParams[0].values[4] != 42.0F, c.rebuilt) << c.what;
        EXPECT_EQ(formula.m_paramNames[0], CString(c.typedName).MakeLower()) << c.what;
    }
}

TEST(FormulaEditorSave, KeepsTheDefaultsWhenThePeriodValuesAreEdited)
{
    CFormularContent formula;
    FormulaEditorInput input = SoundInput();
    StoreFormula(formula, input, nullptr);
    input.params[0].value = L"9";
    // With a period key set, the value cell belongs to that period. The typed 9 must not replace
    // the default of 5.
    input.periodKey = 5;
    StoreFormula(formula, input, nullptr);
    EXPECT_EQ(formula.m_fixed.defaults[0], 5.0F);
}

TEST(FormulaEditorSave, MovesTheCommonSubChartCountByTheFlagsBeforeAndAfter)
{
    struct Case
    {
        bool wasCommon, wasMain, isCommon, isMain;
        int change;
    };
    // A formula counts while it is common and not on the main chart, and the change is its state
    // after minus its state before. From common on the main chart to common on a sub-chart is 0 to
    // 1, hence +1; staying a common sub-chart formula is 1 to 1, hence 0.
    const Case cases[] = {
        {false, false, true, false, +1}, {false, false, true, true, 0},  {true, true, true, false, +1},
        {true, false, false, false, -1}, {true, false, true, true, -1},  {true, false, false, true, 0},
        {true, false, true, false, 0},   {false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdjustCommonSubChartCount(5, c.wasCommon, c.wasMain, c.isCommon, c.isMain), 5 + c.change)
            << c.wasCommon << c.wasMain << c.isCommon << c.isMain;
    }
}

} // namespace
} // namespace pxr9::formulaui
