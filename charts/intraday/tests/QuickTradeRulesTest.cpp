// The quick-trade panels' pure rules: how a price is cut for the trading-style button, what each
// trade mode does with a click, the lot presets and the lots down arrow, and the panel's layout.

#include "charts/intraday/LotSteps.h"
#include "charts/intraday/PriceButtonStates.h"
#include "charts/intraday/PriceSplit.h"
#include "charts/intraday/TradeModes.h"
#include "charts/intraday/TradeWndExLayout.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::intraday {
namespace {

// Checks the functions that turn plain numbers and text into what the quick-trade panels show and
// do, without creating a window. The tests compare fixed inputs with worked-out results and share
// no state, so they can run in any order. In the price suite each table row becomes a test of its
// own, while the other tables are looped over inside a single test.
struct SplitCase
{
    const char* name;
    const wchar_t* text;
    int digits;
    int pipsRatio;
    const wchar_t* prefix;
    const wchar_t* big;
    const wchar_t* suffix;
};

class SplitPriceTest : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(SplitPriceTest, CutsThePipPairOutAndKeepsEveryCharacter)
{
    const SplitCase& c = GetParam();
    const SplitPriceParts parts = SplitPrice(c.text, c.digits, c.pipsRatio);
    EXPECT_EQ(parts.prefix, CString(c.prefix));
    EXPECT_EQ(parts.big, CString(c.big));
    EXPECT_EQ(parts.suffix, CString(c.suffix));
    // Joining the parts must give back the whole text, so no digit or point can be lost at a cut.
    EXPECT_EQ(parts.prefix + parts.big + parts.suffix, CString(c.text));
}

// The pips ratio sets how many digits fall behind the big pair: 10 leaves one, so 1.23456 gives
// 1.23, 45 and 6. A ratio of 1 leaves none, and 1234.5 gives 4.5 as the pair because the point is
// not counted as a digit. With a ratio of 0, or a lone 5 under a ratio of 100, the whole text goes
// to the suffix. The row names become test names, so they must be unique and without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Prices, SplitPriceTest,
                         ::testing::Values(SplitCase{"FiveDecimalForex", L"1.23456", 5, 10, L"1.23", L"45", L"6"},
                                           SplitCase{"ThreeDecimalYen", L"105.123", 3, 10, L"105.", L"12", L"3"},
                                           SplitCase{"OneDecimalPipOfOne", L"1234.5", 1, 1, L"123", L"4.5", L""},
                                           SplitCase{"IntegerPrice", L"23456", 0, 1, L"234", L"56", L""},
                                           SplitCase{"PointAtTheCut", L"1.2", 5, 10, L"", L"1", L".2"},
                                           SplitCase{"PriceBelowOneStep", L"5", 0, 100, L"", L"", L"5"},
                                           SplitCase{"LargePipAboveOneUnit", L"20125", 0, 10, L"20", L"12", L"5"},
                                           SplitCase{"EmptyText", L"", 5, 10, L"", L"", L""},
                                           SplitCase{"NoPipsRatio", L"1.5", 0, 0, L"", L"", L"1.5"}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(TradeModes, EachModeDoesWhatItsButtonSays)
{
    struct Case
    {
        int mode;
        PriceButtonAction click;
        PriceButtonAction doubleClick;
        UINT caption;
        bool tip;
        int next;
    };
    // Mode 7 checks an unknown value: neither click may act, there is no caption or tip, and the
    // next mode is 0.
    const std::vector<Case> cases{
        {kTradeModeOrderWindow, PriceButtonAction::OpenOrderWindow, PriceButtonAction::None, 13322, false, 2},
        {kTradeModeOneClick, PriceButtonAction::MarketOrder, PriceButtonAction::None, 13330, true, 0},
        {kTradeModeDoubleClick, PriceButtonAction::None, PriceButtonAction::MarketOrder, 13326, true, 1},
        {7, PriceButtonAction::None, PriceButtonAction::None, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ActionOfClick(c.mode), c.click);
        EXPECT_EQ(ActionOfDoubleClick(c.mode), c.doubleClick);
        EXPECT_EQ(TradeModeCaptionText(c.mode), c.caption);
        EXPECT_EQ(TradeModeHasTip(c.mode), c.tip);
        EXPECT_EQ(NextTradeMode(c.mode), c.next);
    }
    // Only turning one-click trading off needs no confirmation.
    EXPECT_TRUE(SwitchesOffAtOnce(kTradeModeOneClick));
    EXPECT_FALSE(SwitchesOffAtOnce(kTradeModeOrderWindow));
    EXPECT_FALSE(SwitchesOffAtOnce(kTradeModeDoubleClick));
}

TEST(LotPresets, TheFirstEightVolumesWithoutTrailingZeroDecimals)
{
    const std::vector<double> eleven{0.01, 0.05, 0.1, 0.5, 1, 2, 3, 5, 10, 20, 50};
    const std::vector<CString> texts = LotPresetTexts(eleven);
    // A wrong count must end the test here, because the lines below index up to 7 and operator[]
    // does not check the range.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], CString(L"0.01"));
    // A fraction keeps both decimals, while a whole number such as 1 loses them.
    EXPECT_EQ(texts[3], CString(L"0.50"));
    EXPECT_EQ(texts[4], CString(L"1"));
    EXPECT_EQ(texts[7], CString(L"5"));
    EXPECT_EQ(LotPresetTexts(std::vector<double>{0.1, 0.2, 12.5}).size(), 3u);
    EXPECT_TRUE(LotPresetTexts({}).empty());
}

TEST(LotsDownArrow, StopsAtTheMinimumAndLandsOnItExactly)
{
    struct Case
    {
        const char* name;
        double value;
        LotsDown::Kind kind;
    };
    // Minimum 0.1, step 0.05.
    const std::vector<Case> cases{
        {"AtTheMinimum", 0.1, LotsDown::Kind::Keep},
        {"WithinATolerance", 0.1005, LotsDown::Kind::Keep},
        {"LessThanAStepAbove", 0.12, LotsDown::Kind::SetMinimum},
        {"BelowTheMinimum", 0.05, LotsDown::Kind::SetMinimum},
        {"AStepAbove", 0.15, LotsDown::Kind::StepDown},
        {"WellAbove", 2.0, LotsDown::Kind::StepDown},
    };
    // The row with 0.15 guards against rounding: in doubles 0.15 - 0.05 comes out just under 0.1,
    // so comparing it with the minimum without a tolerance would give SetMinimum instead of
    // StepDown. For 0.12 a full step would reach 0.07, hence SetMinimum.
    for (const Case& c : cases) {
        EXPECT_EQ(StepLotsDown(c.value, 0.1, 0.05).kind, c.kind) << c.name;
    }
}

TEST(PriceButtonStates, RowsOfTheStateBitmapAndImage)
{
    // The arguments are pressed and pointer over the button; a press counts only while the pointer
    // is on it.
    EXPECT_EQ(StateBitmapRow(false, false), 0);
    EXPECT_EQ(StateBitmapRow(true, false), 0); // pressed, dragged off
    EXPECT_EQ(StateBitmapRow(false, true), 1);
    EXPECT_EQ(StateBitmapRow(true, true), 2);
    // Three rows: hover and press show row 1, disabled row 2; two rows: hover looks normal.
    EXPECT_EQ(StateImageRow(3, true, false, true), 1);
    EXPECT_EQ(StateImageRow(3, true, true, false), 1);
    EXPECT_EQ(StateImageRow(3, false, false, false), 2);
    EXPECT_EQ(StateImageRow(3, true, false, false), 0);
    EXPECT_EQ(StateImageRow(2, true, false, true), 0);
}

TEST(TradeWndExLayout, PlacesThePartsByThePanelsWidth)
{
    const TradeWndExLayout layout = LayOutTradeWndEx(300, 230);
    EXPECT_EQ(layout.lastPrice, CRect(10, 40, 122, 65)); // P = (300 - 25) / 2 - 25 = 112
    EXPECT_EQ(layout.changeArrow, CRect(124, 42, 137, 62));
    EXPECT_EQ(layout.sellButton, CRect(5, 70, 147, 108)); // B = 142
    // The two buttons share 300 - 5 - 6 - 5 = 284 pixels: 5 at each edge and 6 between them.
    EXPECT_EQ(layout.buyButton, CRect(153, 70, 295, 108));
    EXPECT_EQ(layout.lotButtons[0], CRect(5, 145, 38, 159)); // E = 290 / 8 - 3 = 33
    // The buttons repeat every 290 / 8 = 36 pixels, so the eighth starts at 5 + 7 x 36 = 257.
    EXPECT_EQ(layout.lotButtons[7], CRect(257, 145, 290, 159));
    EXPECT_EQ(layout.lowerSeparator, CRect(0, 229, 300, 230));
    EXPECT_EQ(TradeWndExLayout::TableCell(2, 3), CRect(217, 208, 290, 228));
}

TEST(TradeWndExLayout, ANarrowPanelStillLaysOut)
{
    // With no height the tick list must collapse to an empty rectangle rather than an inverted
    // one, and the separator still takes the row above the bottom edge, here -1.
    const TradeWndExLayout layout = LayOutTradeWndEx(30, 0);
    EXPECT_LE(layout.sellButton.Width(), 7);
    EXPECT_EQ(layout.tickList, CRect(0, 1, 30, 1));
    EXPECT_EQ(layout.lowerSeparator, CRect(0, -1, 30, 0));
}

} // namespace
} // namespace pxr9::intraday
