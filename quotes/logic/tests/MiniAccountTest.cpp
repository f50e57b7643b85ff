/*
 * Compares the texts, colours and warnings computed for a small account panel and quote grid with
 * exact expected values. The account cases start from one healthy live account and change one
 * aspect of it, so a failing row points at a single rule. The margin warning remembers whether it
 * has sounded, so its steps run in order on one object. The grid cases are independent rows fed
 * straight to the formatting functions.
 */
#include "quotes/logic/MiniAccount.h"

#include "quotes/logic/QuoteHelpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace pxr9::quotes {
namespace {

// Baseline behind the expected texts: equity is 10000 - 1234.566 = 8765.434, free funds are
// 8765.434 - 2000 = 6765.434, and the ratio is 8765.434 / 2000 = 438.27%. A number changed here
// moves those texts too.
MiniAccountInput LiveAccount()
{
    MiniAccountInput input;
    input.balance = 10000;
    input.margin = 2000;
    input.warningLevel = 3000;
    input.floatingProfit = -1234.566;
    input.userName = L"Wang";
    input.login = 80001;
    input.currency = L"USD";
    input.live = true;
    return input;
}

TEST(MiniAccount, LiveFiguresFillEveryRowAtTwoDecimals)
{
    const MiniAccountFigures figures = ComputeMiniAccount(LiveAccount());
    const std::array<CString, kMiniAccountRows> expected{L"Wang(USD)", L"10000.00", L"8765.43",  L"3000.00",
                                                         L"2000.00",   L"6765.43",  L"-1234.57", L"438.27%"};
    EXPECT_EQ(figures.values, expected);
    EXPECT_EQ(figures.profitColour, GetRiseFallColor(-1));
    // Equity is positive here yet takes the fall colour, so the colour does not come from its own
    // sign: the floating loss has put it below the balance.
    EXPECT_EQ(figures.equityColour, GetRiseFallColor(-1));
}

TEST(MiniAccount, EdgeFiguresReadZeroDashOrTheLoginNumber)
{
    // Each change edits a fresh copy of the live account, and row indexes the computed values: 0
    // name, 1 balance, 3 warning level, 4 margin, 5 free funds, 6 profit, 7 ratio.
    struct Case
    {
        const char* name;
        void (*change)(MiniAccountInput&);
        std::size_t row;
        const wchar_t* text;
    };
    // A level of 0.004 would round to 0.00 and so counts as none, while a margin of 0.00005 is
    // still written as an amount. A tiny loss must lose its minus sign. A profit of -8000 leaves
    // equity 2000, exactly the margin, hence free funds of 0.00.
    const Case cases[] = {
        {"no name shows the login", [](MiniAccountInput& in) { in.userName.Empty(); }, 0, L"80001(USD)"},
        {"tiny margin reads 0.00", [](MiniAccountInput& in) { in.margin = 0.00005; }, 4, L"0.00"},
        {"no margin has no ratio", [](MiniAccountInput& in) { in.margin = 0; }, 7, L"---"},
        {"a millionth of margin has no ratio", [](MiniAccountInput& in) { in.margin = 0.000001; }, 7, L"---"},
        {"no warning level reads a dash", [](MiniAccountInput& in) { in.warningLevel = 0.004; }, 3, L"---"},
        {"tiny profit reads 0.00", [](MiniAccountInput& in) { in.floatingProfit = -0.00001; }, 6, L"0.00"},
        {"free funds that are nothing", [](MiniAccountInput& in) { in.floatingProfit = -8000; }, 5, L"0.00"},
        // A ratio far beyond what hundredths in 32 bits hold: 1e9 / 0.01 = 1e13 %.
        {"a huge ratio is exact",
         [](MiniAccountInput& in) {
             in.balance = 1e9;
             in.floatingProfit = 0;
             in.margin = 0.01;
         },
         7, L"10000000000000.00%"},
        {"not live shows dashes", [](MiniAccountInput& in) { in.live = false; }, 1, L"---"},
        {"not live keeps the account name", [](MiniAccountInput& in) { in.live = false; }, 0, L"Wang(USD)"},
    };
    for (const Case& c : cases) {
        MiniAccountInput input = LiveAccount();
        c.change(input);
        EXPECT_EQ(ComputeMiniAccount(input).values[c.row], CString(c.text)) << c.name;
    }
}

TEST(MiniAccount, HiddenAmountsHideEveryRowWhateverTheConnection)
{
    // Without hiding, a dead connection gives dashes but keeps the name; hiding must win over
    // both, the name row included.
    for (const bool live : {true, false}) {
        MiniAccountInput input = LiveAccount();
        input.hidden = true;
        input.live = live;
        for (const CString& value : ComputeMiniAccount(input).values)
            EXPECT_EQ(value, CString(kHiddenAmount)) << "live " << live;
    }
}

TEST(MiniAccount, TheColoursFollowTheSignEvenWithoutAConnection)
{
    MiniAccountInput input = LiveAccount();
    input.floatingProfit = 50;
    input.live = false;
    const MiniAccountFigures figures = ComputeMiniAccount(input);
    EXPECT_EQ(figures.profitColour, GetRiseFallColor(1));
    // Guards the check above, which would prove nothing if rise and fall shared one colour.
    EXPECT_NE(figures.profitColour, GetRiseFallColor(-1));
}

TEST(MarginWarning, SoundsOnceAtTheLevelAndAgainOnlyAfterEquityRoseAbove)
{
    // One object serves all steps because the result depends on earlier calls: sounding at 3000
    // silences 2500 and the second 3000, and 3000.01 arms it again for 2999.
    CMarginWarning warning;
    struct Step
    {
        double equity;
        bool sounds;
    };
    const Step steps[] = {
        {5000, false},    {3000, true},  // equity exactly at the level
        {2500, false},    {3000, false}, // still at or below: silent
        {3000.01, false}, {2999, true},  // rose above, fell back
    };
    for (const Step& step : steps)
        EXPECT_EQ(warning.Check(3000, step.equity, true), step.sounds) << step.equity;
}

TEST(MarginWarning, NeedsCurrentFiguresAndAPositiveLevel)
{
    CMarginWarning warning;
    EXPECT_FALSE(warning.Check(0, 0, true)) << "no account record yet: every figure is 0";
    // Equity is below the level here too, but a level that is not positive never sounds.
    EXPECT_FALSE(warning.Check(-5, -10, true));
    EXPECT_FALSE(warning.Check(3000, 100, false)) << "figures of a lost connection";
    EXPECT_FALSE(warning.HasSounded());
    // The same figures were refused above as not current; sounding now shows that the refused call
    // did not use up the warning.
    EXPECT_TRUE(warning.Check(3000, 100, true));
    EXPECT_TRUE(warning.HasSounded());
}

} // namespace
} // namespace pxr9::quotes

namespace pxr9::quotes {
namespace {

TEST(MiniGrid, TheSpreadCountsPointsOfTheWholePipsRatio)
{
    struct Case
    {
        double buy;
        double sell;
        int digits;
        int pipsRatio;
        const wchar_t* text;
    };
    // First row: 0.35 at 2 digits is 35 points, and 35 / 10 gives 3.5. In the fourth, 300 points /
    // 300 give 1.0; a ratio cut to one byte would be 44 and give 6.8.
    const Case cases[] = {
        {1901.57, 1901.22, 2, 10, L"3.5"},  {1.10025, 1.10000, 5, 10, L"2.5"},
        {20.005, 20.000, 3, 0, L"5.0"},     // no ratio counts points
        {1.00300, 1.00000, 5, 300, L"1.0"}, // a ratio beyond one byte is used whole
        {100.0, 100.0, 2, 1, L"0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMiniSpread(c.buy, c.sell, c.digits, c.pipsRatio), CString(c.text)) << c.pipsRatio;
}

// A product without a quote yet holds the feed's no-value marker (all bits set) in every price:
// its cells read "---", never a number made of the marker.
TEST(MiniGrid, PricesAndSpreadOfAProductWithoutAQuoteReadDashes)
{
    constexpr std::uint32_t kNoValueBits = 0xFFFFFFFFU;
    // As a float this pattern is a NaN, which compares unequal even to itself, so a plain ==
    // cannot find it. The bit cast keeps the pattern, where a numeric conversion would give about
    // 4.29e9.
    const float none = std::bit_cast<float>(kNoValueBits);
    struct Case
    {
        const char* what;
        float buy;
        float sell;
        const wchar_t* buyText;
        const wchar_t* spread;
    };
    const Case cases[] = {
        {"no quote", none, none, L"---", L"---"},
        {"no sell price", 1901.57F, none, L"1901.57", L"---"},
        {"no buy price", none, 1901.22F, L"---", L"---"},
        {"a quote", 1901.57F, 1901.22F, L"1901.57", L"35.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMiniPrice(c.buy, 2), CString(c.buyText)) << c.what;
        EXPECT_EQ(FormatMiniSpread(c.buy, c.sell, 2, 1), CString(c.spread)) << c.what;
    }
}

TEST(MiniGrid, APriceMovesOnlyBeyondTheToleranceOfItsDigits)
{
    struct Case
    {
        float price;
        float before;
        int digits;
        PriceDirection direction;
    };
    // With 2 digits the last digit is 0.01 and the tolerance 0.001, so a step of 0.0002 is no
    // move. With -3 digits the unit is 1000 and the tolerance 100: 300 more is a rise, 50 more is
    // not.
    const Case cases[] = {
        {1.2, 0, 2, PriceDirection::None}, // the first quote: nothing to compare with
        {1.21F, 1.2F, 2, PriceDirection::Rise},   {1.19F, 1.2F, 2, PriceDirection::Fall},
        {1.2002F, 1.2F, 2, PriceDirection::None}, // within a tenth of the last digit
        {1300, 1000, -3, PriceDirection::Rise},   {1050, 1000, -3, PriceDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceMove(c.price, c.before, c.digits), c.direction) << c.price << " after " << c.before;
}

} // namespace
} // namespace pxr9::quotes
