// The rules the panel's lists share: money and price forms, the level cells of pending orders,
// the near-market warning, the price cell's status flag and the tab captions.

#include "tradelists/ListFormat.h"

#include "testsupport/CStringPrinter.h"
#include "testsupport/TempProgramFolder.h"

#include "outside/glossa/TextRes.h"
#include "trading/session/TradeTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>
#include <filesystem>
#include <limits>

namespace pxr9::tradelists {
namespace {

TEST(ListFormat, RoundsCentsWithTheListBias)
{
    // The double nearest to 1.005 lies slightly below it, so plain rounding to cents would give
    // 1.00; the bias lifts it to 1.01, and does the same away from zero for the negative value.
    EXPECT_EQ(L"1.01", FormatCentsBiased(1.005));
    EXPECT_EQ(L"-1.01", FormatCentsBiased(-1.005));
    EXPECT_EQ(L"0.00", FormatCentsBiased(-0.001));
    EXPECT_EQ(L"12.35", FormatMoney(12.345));
    EXPECT_EQ(L"0.00", FormatMoney(-0.001)) << "no negative zero";
}

// Lots and amounts read exactly as a two-decimal formatted print writes them, for small, halfway,
// huge and negative values alike.
TEST(ListFormat, TwoDecimalFiguresReadAsAFormattedPrintWritesThem)
{
    const auto printed = [](double value) {
        // Room for the longest double: up to 309 digits before the point, two after it, the sign
        // and the terminator.
        wchar_t text[400];
        std::swprintf(text, std::size(text), L"%.2f", value);
        return std::wstring(text);
    };
    // FormatLots adds no bias: 2.675 is stored slightly below itself and prints as 2.67, while
    // 0.135 is stored slightly above and prints as 0.14. 0.125 is an exact half.
    for (const double value : {0.0, 0.01, 0.125, 0.135, 1.005, 2.675, 99.995, 100.25, 123456.785, 1e15 + 0.5, 9.87e20,
                               -0.5, -42.42, -1234567.891}) {
        EXPECT_EQ(printed(value), std::wstring(FormatLots(value).GetString())) << value;
        // Adding 0.0 turns a negative zero into a plain one, so the print would show no minus sign
        // where the list shows none.
        EXPECT_EQ(printed(RoundCentsBiased(value) + 0.0), std::wstring(FormatCentsBiased(value).GetString())) << value;
    }
}

TEST(ListFormat, AFigureThatIsNotANumberShowsDashes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(L"---", FormatMoney(nan));
    // Infinity is treated like a value that is not a number.
    EXPECT_EQ(L"---", FormatCentsBiased(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(L"---", FormatListPrice(nan, 2));
    EXPECT_FALSE(IsLevelSet(nan));
}

TEST(ListFormat, PendingOrderLevelCells)
{
    // A price as small as 0.0005 counts as none. Either a price or a distance fills the cell, and
    // the flag alone picks which is printed: a distance of 7 without the flag gives the price 0 as
    // "0.00". In points mode a set price with distance 0 shows at least 1.
    const struct
    {
        const char* name;
        double price;
        int points;
        bool usesPoints;
        const wchar_t* expected;
    } cases[] = {
        {"no price, no distance: empty", 0.0005, 0, false, L""},
        {"no level in points mode either: empty", 0, 0, true, L""},
        {"a level with a zero distance in points shows 1", 1990.5, 0, true, L"1"},
        {"a distance without the points flag shows the price", 0, 7, false, L"0.00"},
        {"a price", 1990.5, 0, false, L"1990.50"},
        {"points", 1990.5, 35, true, L"35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, OrderLevelText(c.price, c.points, c.usesPoints, 2)) << c.name;
}

TEST(ListFormat, LevelsWithinTwentyPointsAreNearTheMarket)
{
    // The distance is counted in points of the last digit and divided by the pips ratio: 0.00200
    // at 5 digits is 200 points, and with a ratio of 10 that is 20, still near. The limit itself
    // is included and must hold although differences of such doubles are not exact. Zero digits or
    // a zero ratio answer false even for equal prices.
    const struct
    {
        const char* name;
        double reference;
        double level;
        int digits;
        int pipsRatio;
        bool near;
    } cases[] = {
        {"20 points away", 2000.00, 2000.20, 2, 1, true},
        {"21 points away", 2000.00, 2000.21, 2, 1, false},
        {"below the market alike", 2000.00, 1999.80, 2, 1, true},
        {"a pips ratio of 10 counts pips", 1.10000, 1.10200, 5, 10, true},
        {"no digits: never", 2000, 2000, 0, 1, false},
        {"no pips ratio: never", 2000, 2000, 2, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.near, IsNearMarket(c.reference, c.level, c.digits, c.pipsRatio)) << c.name;
}

TEST(ListFormat, AColumnNeedsMoreRoomForALongerTextOrMoreFigures)
{
    // Length decides first, then the number of digits at equal length. "1000.5" and "-88.88" both
    // have six characters, but five digits against four need more room; "-10.25" has four against
    // the five of "888.88" and does not.
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* kept;
        bool more;
    } cases[] = {
        {"shorter", L"1.25", L"888.88", false},
        {"as long, as many figures", L"100.25", L"888.88", false},
        {"as long, more figures", L"1000.5", L"-88.88", true},
        {"as long, fewer figures", L"-10.25", L"888.88", false},
        {"longer, a sign more", L"-100.25", L"888.88", true},
        {"nothing kept yet", L"0", L"", true},
        {"empty", L"", L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.more, NeedsMoreRoom(c.text, CString(c.kept))) << c.name;
    // Digits become 8 while sign and point stay, which gives the form of the kept texts above; a
    // text without digits comes back unchanged.
    EXPECT_EQ(CString(L"-888.88"), WidestFigures(L"-100.25"));
    EXPECT_EQ(CString(L"---"), WidestFigures(L"---"));
}

TEST(ListFormat, PriceCellStatusByOrderKind)
{
    // The first argument is the kind, 2 limit and 4 stop, the second the direction, 1 buy and 2
    // sell. The flag is 0 for orders that wait below the market and 1 for those that wait above
    // it.
    EXPECT_EQ(0, PriceCellStatus(2, 1)) << "buy limit";
    EXPECT_EQ(1, PriceCellStatus(2, 2)) << "sell limit";
    EXPECT_EQ(1, PriceCellStatus(4, 1)) << "buy stop";
    EXPECT_EQ(0, PriceCellStatus(4, 2)) << "sell stop";
}

TEST(ListFormat, DealsByReason)
{
    EXPECT_TRUE(IsOpeningDeal(1) && IsOpeningDeal(2) && IsOpeningDeal(4));
    EXPECT_FALSE(IsOpeningDeal(8));
    EXPECT_TRUE(IsResultDeal(8) && IsResultDeal(64) && IsResultDeal(160));
    EXPECT_FALSE(IsResultDeal(3)) << "listed nowhere";
    EXPECT_EQ(8616, DealReasonTextId(64));
    // A reason without words gives text id 0.
    EXPECT_EQ(0, DealReasonTextId(3));
}

TEST(ListFormat, TabCaptionsCountTheirRows)
{
    // With no rows the count is left out altogether, not shown as "(0)".
    EXPECT_EQ(L"Positions", TabCaption(L"Positions", 0));
    EXPECT_EQ(L"Positions(3)", TabCaption(L"Positions", 3));
}

// The validity byte of an order is the order dialog's expiry choice plus one: the list names it
// with the words the dialog offered, in every language.
TEST(ListFormat, AnOrdersValidityReadsAsTheExpiryChosenInTheOrderDialog)
{
    using pxr9::trading::session::LangText;
    core::testing::TempProgramFolder folder{"pxr9-validity"};
    // The tables are taken from the folder beside the running test program, found through its
    // /proc link, so the working directory does not matter.
    const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
    std::filesystem::copy(shipped, folder.Path("Glossa"), std::filesystem::copy_options::recursive);
    // Indexed by the dialog's choice: choice 0 is compared with validity 1, choice 1 with validity
    // 2. The words are compared, not the ids, so the list may use ids of its own.
    constexpr unsigned kDialogExpiryTexts[] = {12978, 12982};
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish}) {
        // Each language starts from a fresh instance, so no texts of the language before can
        // answer.
        CTextRes::DestroyInstance();
        CTextRes::GetInstance()->SetLangType(language);
        for (int choice = 0; choice < 2; ++choice)
            EXPECT_EQ(LangText(kDialogExpiryTexts[choice]), LangText(ValidityTextId(choice + 1)))
                << "language " << language << ", expiry choice " << choice;
    }
    // Drops the instance left in English, so a later test in this process makes its own.
    CTextRes::DestroyInstance();
}

} // namespace
} // namespace pxr9::tradelists
