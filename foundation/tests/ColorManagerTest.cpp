/*
 * Checks colour lookup by slot and theme, the pair of rise and fall colours, the named colours
 * read from ini files and the parsing of their text. The fixture's tests share the CColorManager
 * and CUserUsageHabit singletons, so colours are reloaded before and after each test and the
 * colour convention is put back. A test that needs a colour file writes it into the sandbox first
 * and then reloads, because loading is what picks up a changed file.
 */
#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"

#include "foundation/UserUsageHabit.h"

#include "testsupport/AppDirSandbox.h"
#include "testsupport/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pxr9::foundation::ReadableOn;

using pxr9::foundation::testing::AppDirSandbox;

// COLORREF keeps red in its lowest byte, the reverse of 0xRRGGBB, so the literal can't be used as
// it stands: Hex(0x0000C8) is blue 200, stored as 0x00C80000.
constexpr COLORREF Hex(unsigned rrggbb)
{
    return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// Each test starts from freshly loaded colours in the dark theme, with an empty program folder.
class ColorManagerFixture : public testing::Test
{
protected:
    // No account is logged in, so the colour convention set below is never written to a file.
    void SetUp() override
    {
        pxr9::foundation::testing::ReleaseConfiguration();
        Reload();
    }
    void TearDown() override
    {
        // The convention lives in a singleton, so mode 1 set by one test would otherwise swap the
        // colours seen by the next.
        CUserUsageHabit::GetInstance()->SetUpDownColorMode(0);
        // The sandbox goes before the reload, so that the shared manager's last load no longer
        // runs inside this test's folder.
        m_app.reset();
        Reload();
    }

    // Sets the theme as well as loading, because a theme chosen by an earlier test stays in the
    // singleton.
    static CColorManager* Reload()
    {
        CColorManager* colors = CColorManager::GetInstance();
        colors->SetTheme(CColorManager::kDarkTheme);
        colors->LoadColors();
        return colors;
    }

    // Optional so that TearDown can destroy it before the final reload; a plain member would live
    // until the fixture's destructor. It is built with the fixture, hence before SetUp loads
    // anything.
    std::optional<AppDirSandbox> m_app{std::in_place};
};

// Slot 172 has no light literal of its own: its light value is computed from the dark green so
// that it can be read on white.
TEST_F(ColorManagerFixture, SlotsReadTheTableOfTheCurrentTheme)
{
    const struct
    {
        int slot;
        COLORREF dark;
        COLORREF light;
    } cases[] = {
        {0, Hex(0x000000), Hex(0xFFFFFF)},
        {8, Hex(0xFFFFFF), Hex(0x0000C8)},
        {15, Hex(0x00FE00), Hex(0x38971D)},
        {59, Hex(0x2F3740), Hex(0xDAE7EF)},
        {120, Hex(0xFF9162), Hex(0xEE8B60)},
        {145, Hex(0xFE0100), Hex(0x6ABC38)},
        {172, Hex(0x43B431), ReadableOn(Hex(0x43B431), Hex(0xFFFFFF))},
        {177, Hex(0x4F4D4E), Hex(0xE2E2E2)},
    };
    CColorManager* colors = CColorManager::GetInstance();
    for (const auto& c : cases) {
        colors->SetTheme(CColorManager::kDarkTheme);
        EXPECT_EQ(colors->GetColor(c.slot), c.dark) << c.slot;
        colors->SetTheme(CColorManager::kLightTheme);
        EXPECT_EQ(colors->GetColor(c.slot), c.light) << c.slot;
        colors->SetTheme(7); // any theme but 1 is dark
        EXPECT_EQ(colors->GetColor(c.slot), c.dark) << c.slot;
        // The current theme is still 7 here, which reads as dark, so this shows that GetThemeColor
        // goes by its argument and not by the current theme.
        EXPECT_EQ(colors->GetThemeColor(CColorManager::kLightTheme, c.slot), c.light) << c.slot;
    }
}

// Valid slots run from 0 to kColorCount - 1, and both neighbours of that range are tried. Black is
// also the real dark colour of slot 0, so a caller can't tell a bad slot from the result.
TEST_F(ColorManagerFixture, SlotsOutsideTheTableAreBlack)
{
    CColorManager* colors = CColorManager::GetInstance();
    EXPECT_EQ(colors->GetColor(-1), 0u);
    EXPECT_EQ(colors->GetColor(CColorManager::kColorCount), 0u);
}

// Slots 162 and 172 carry the green and 163 and 173 the red, whatever the convention. The
// convention is the bool passed to GetUpColor and GetDownColor: true makes red the rise colour,
// false makes green the rise colour.
TEST_F(ColorManagerFixture, RiseAndFallPairFollowsTheFlagAndTheConvention)
{
    CColorManager* colors = CColorManager::GetInstance();
    const struct
    {
        bool bright;
        COLORREF green;
        COLORREF red;
    } cases[] = {{false, Hex(0x3A9920), Hex(0xCC3131)}, {true, Hex(0x43B431), Hex(0xD73232)}};
    for (const auto& c : cases) {
        // Set once per pair and then read under both themes, so one call has to update the dark
        // and the light table.
        colors->SetUpDownColors(c.bright);
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            colors->SetTheme(theme);
            // On the light theme's white the shades are the readable forms of the same hues.
            const bool light = theme == CColorManager::kLightTheme;
            const COLORREF green = light ? ReadableOn(c.green, Hex(0xFFFFFF)) : c.green;
            const COLORREF red = light ? ReadableOn(c.red, Hex(0xFFFFFF)) : c.red;
            EXPECT_EQ(colors->GetColor(162), green);
            EXPECT_EQ(colors->GetColor(172), green);
            EXPECT_EQ(colors->GetColor(163), red);
            EXPECT_EQ(colors->GetColor(173), red);
            EXPECT_EQ(colors->GetUpColor(true), red);
            EXPECT_EQ(colors->GetDownColor(true), green);
            EXPECT_EQ(colors->GetUpColor(false), green);
            EXPECT_EQ(colors->GetDownColor(false), red);
        }
    }
    // The dim pair is put in first, so slot 172 holds 0x3A9920 and the check below can pass only
    // if LoadColors replaces it.
    colors->SetUpDownColors(false);
    colors->LoadColors();
    EXPECT_EQ(colors->GetThemeColor(CColorManager::kDarkTheme, 172),
              Hex(0x43B431)); // loading restores the built-in pair
}

TEST_F(ColorManagerFixture, LightThemePricesAreReadableOnWhite)
{
    CColorManager* colors = CColorManager::GetInstance();
    for (const bool bright : {false, true}) {
        colors->SetUpDownColors(bright);
        for (const int slot : {162, 163, 172, 173}) {
            EXPECT_GE(
                pxr9::foundation::ContrastRatio(colors->GetThemeColor(CColorManager::kLightTheme, slot), Hex(0xFFFFFF)),
                4.5)
                << slot;
        }
    }
    // Shows why the light table needs its own shades: this green on white stays under 3.0, so
    // using it unchanged would fail the 4.5 check above.
    EXPECT_LT(pxr9::foundation::ContrastRatio(Hex(0x43B431), Hex(0xFFFFFF)), 3.0) << "the built-in green alone";
}

// Each part keeps its low eight bits: 256 becomes 0, -1 becomes 255 and 300 becomes 300 - 256 =
// 44. Leading blanks are skipped, a number ends at the first other character, so "9x" is 9, and a
// missing or non-numeric part counts as 0.
TEST(ParseRgbText, TakesTheFirstThreeDecimalPartsCutToEightBits)
{
    const struct
    {
        const wchar_t* text;
        COLORREF expected;
    } cases[] = {
        {L"12,34,56", RGB(12, 34, 56)},    {L"255,0", RGB(255, 0, 0)},
        {L"1,2,3,4", RGB(1, 2, 3)},        {L"", RGB(0, 0, 0)},
        {L" 10, 20 ,30", RGB(10, 20, 30)}, {L"256,-1,300", RGB(0, 255, 44)},
        {L"abc,5", RGB(0, 5, 0)},          {L",,7", RGB(0, 0, 7)},
        {L"9x,8y,7z", RGB(9, 8, 7)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRgbText(c.text), c.expected) << CString(c.text).ToUtf8();
    }
}

TEST(SplitMultiString, AppendsEachStringUpToTheEmptyOneOrTheLength)
{
    // Index 2 and 5 end "ab" and "cd", and index 6 is the empty string. Length 7 therefore covers
    // both strings and the empty one, while length 4 stops after the "c" at index 3.
    const wchar_t buffer[] = L"ab\0cd\0\0ef\0";
    // Starts with an entry to show that the function appends and does not clear the list.
    std::vector<CString> list{L"kept"};
    SplitMultiString(buffer, 7, list);
    EXPECT_EQ(list, (std::vector<CString>{L"kept", L"ab", L"cd"}));

    std::vector<CString> cut;
    SplitMultiString(buffer, 4, cut); // the length ends the last string early
    EXPECT_EQ(cut, (std::vector<CString>{L"ab", L"c"}));

    std::vector<CString> none;
    SplitMultiString(buffer, 0, none);
    EXPECT_TRUE(none.empty());
}

// The lookup takes two steps: [color-index] maps the key to a colour name, then that name is
// looked up in [black] or [white] of color.ini by theme. So "rise" leads to "red", which is
// 255,0,0 in the dark theme and 0,0,255 in the light one.
TEST_F(ColorManagerFixture, ColorIndexSelectsANamedColourOfTheThemeSection)
{
    m_app->Write("config/color.ini", "[black]\nred=255,0,0\n[white]\nred=0,0,255\nshort=255,0\n");
    m_app->Write("config/qkclt.ini", "[color-index]\nrise=red\nhalf=short\nnowhere=missing\n");
    CColorManager* colors = Reload();

    EXPECT_EQ(ReadColorIndex(L"rise"), RGB(255, 0, 0));
    EXPECT_EQ(ReadColorIndex(L"half"), 0u); // only the white section has it
    colors->SetTheme(CColorManager::kLightTheme);
    EXPECT_EQ(ReadColorIndex(L"rise"), RGB(0, 0, 255));
    EXPECT_EQ(ReadColorIndex(L"half"), RGB(255, 0, 0));
    // Here the index entry exists but names no colour, while "absent" has no index entry at all;
    // both give black.
    EXPECT_EQ(ReadColorIndex(L"nowhere"), 0u);
    EXPECT_EQ(ReadColorIndex(L"absent"), 0u);
    EXPECT_EQ(colors->FindNamedColor(L"white", L"short"), RGB(255, 0, 0));
}

TEST_F(ColorManagerFixture, MissingColourFileReadsNoNamedColours)
{
    m_app->Write("config/color.ini", "[black]\nred=255,0,0\n");
    CColorManager* colors = Reload();
    // An assertion, because the absence checked after the reload means nothing unless the name was
    // there before.
    ASSERT_TRUE(colors->FindNamedColor(L"black", L"red").has_value());

    std::filesystem::remove(m_app->Path("config/color.ini"));
    colors->LoadColors(); // a reload forgets what the old file named
    EXPECT_FALSE(colors->FindNamedColor(L"black", L"red").has_value());
    EXPECT_EQ(colors->GetColor(2), Hex(0x2B2D2F));
}

TEST_F(ColorManagerFixture, DamagedColourFileKeepsTheBuiltInTables)
{
    std::string garbage = "\xFF\xFE[bla\0ck\n=\n===\n[x]\n";
    for (int i = 0; i < 512; ++i) {
        // 31 is odd, so i * 31 runs through all 256 byte values in 256 steps; 512 steps put each
        // value, null and line breaks included, into the file twice.
        garbage += static_cast<char>(i * 31);
    }
    m_app->Write("config/color.ini", garbage);
    CColorManager* colors = Reload();
    EXPECT_EQ(colors->GetColor(2), Hex(0x2B2D2F));
    EXPECT_EQ(colors->GetColor(177), Hex(0x4F4D4E));
}

TEST_F(ColorManagerFixture, LongSectionsLoseNoKeys)
{
    // Far more key names than one 260-character list holds.
    std::string ini = "[black]\n";
    for (int i = 0; i < 200; ++i) {
        // The number is also the red part, so each key has its own colour and a mixed-up key would
        // show. It has to stay below 256 for that.
        ini += "colour_number_" + std::to_string(i) + "=" + std::to_string(i) + ",1,2\n";
    }
    m_app->Write("config/color.ini", ini);
    CColorManager* colors = Reload();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(colors->FindNamedColor(L"black", CString("colour_number_" + std::to_string(i))), RGB(i, 1, 2)) << i;
    }
}

// The reference is checked first: below the tolerance it gives grey, however far the price is from
// it. Then a difference within the tolerance gives 0, and only a larger one gives a rise or fall
// colour. With digits -3 the tolerance is 100: 250 against 200 differs by 50 and gives 0, 350
// differs by 150 and rises, and a reference of 50 is grey.
TEST_F(ColorManagerFixture, UpDownColorComparesWithTheDigitsTolerance)
{
    const COLORREF green = Hex(0x43B431);
    const COLORREF red = Hex(0xD73232);
    const COLORREF grey = Hex(0x7F7F7F);
    const struct
    {
        const char* name;
        int digits;
        float price;
        float reference;
        int colorMode;
        COLORREF expected;
    } cases[] = {
        {"level", 2, 1.2345f, 1.2345f, 0, 0},
        {"no reference", 2, 1.2345f, 0.0f, 0, grey},
        {"reference below the tolerance", 2, 5.0f, 0.0005f, 1, grey},
        {"within the tolerance", 2, 1.2350f, 1.2345f, 0, 0},
        {"rise, green rises", 2, 1.2400f, 1.2345f, 0, green},
        {"fall, green rises", 2, 1.2300f, 1.2345f, 0, red},
        {"rise, red rises", 2, 1.2400f, 1.2345f, 1, red},
        {"fall, red rises", 2, 1.2300f, 1.2345f, 1, green},
        {"digits -3 tolerance 100", -3, 250.0f, 200.0f, 0, 0},
        {"digits -3 rise", -3, 350.0f, 200.0f, 0, green},
        {"digits -3 small reference", -3, 350.0f, 50.0f, 0, grey},
    };
    for (const auto& c : cases) {
        CUserUsageHabit::GetInstance()->SetUpDownColorMode(c.colorMode);
        EXPECT_EQ(GetUpDownColor(c.digits, c.price, c.reference), c.expected) << c.name;
    }
}

} // namespace
