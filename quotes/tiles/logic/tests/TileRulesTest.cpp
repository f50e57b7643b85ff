// The quick-trade tile's plain rules: its rectangles, price texts, big-digit split, spread,
// digits by code, colours, skins and button states, and what a click does in each trade mode.

#include "quotes/tiles/logic/TileLayout.h"
#include "quotes/tiles/logic/TileLooks.h"
#include "quotes/tiles/logic/TileTexts.h"
#include "quotes/tiles/logic/TradeClick.h"

#include <gtest/gtest.h>

namespace pxr9::tradetiles {
namespace {

// Compares edge by edge, so a failure names both the area and the edge that is off.
void ExpectRect(const CRect& actual, const CRect& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(TileLayout, TheDepthWindowsTileSizeGivesTheTableOfAreas)
{
    // The rectangles are in the tile's own coordinates. Right and bottom are exclusive, as in any
    // CRect: the sell button from 3 to 97 is 94 wide.
    const TileRects r = ComputeTileRects(kTileWidth, kTileHeight);
    ExpectRect(r.title, {1, 1, 197, 23}, "title");
    ExpectRect(r.volumeLabel, {116, 0, 144, 22}, "volume label");
    ExpectRect(r.volumeBox, {144, 2, 196, 24}, "volume box");
    ExpectRect(r.lastPrice, {1, 24, 98, 44}, "last price");
    ExpectRect(r.time, {98, 24, 197, 44}, "time");
    ExpectRect(r.sellButton, {3, 44, 97, 106}, "sell button");
    ExpectRect(r.buyButton, {101, 44, 195, 106}, "buy button");
    ExpectRect(r.sellLabel, {13, 82, 43, 102}, "sell label");
    ExpectRect(r.buyLabel, {163, 82, 193, 102}, "buy label");
    ExpectRect(r.buyPrice, {101, 44, 195, 79}, "buy price");
    ExpectRect(r.low, {3, 108, 99, 127}, "low");
    ExpectRect(r.high, {99, 108, 195, 127}, "high");
    ExpectRect(r.spread, {85, 93, 113, 109}, "spread");
    // The buttons are 94 x 62 and the spread box overlaps the inner bottom corner of both.
    EXPECT_EQ(r.sellButton.Width(), kButtonWidth);
    EXPECT_EQ(r.buyButton.Height(), kButtonHeight);
    // The temporary CRect only receives the intersection; the test needs just the result, which is
    // nonzero when the two overlap. The spread covers x 85..97 of the sell button and 101..113 of
    // the buy button.
    EXPECT_TRUE(CRect().IntersectRect(r.spread, r.sellButton));
    EXPECT_TRUE(CRect().IntersectRect(r.spread, r.buyButton));
}

TEST(TileLayout, ButtonRegionsHaveRoundedCornersAndStopAtTheButton)
{
    struct Case
    {
        TileSide side;
        int x, y;
        bool inside;
    };
    // Points count from the button's own top left corner, not the tile's. (0, 0) falls in the
    // rounded corner while (1, 0) is already inside; the sell button's bottom right pixel (93, 61)
    // belongs to the region. x 94 and y 62 are the first values past the edges.
    const Case cases[] = {
        {TileSide::Sell, 10, 10, true}, {TileSide::Sell, 0, 0, false},  {TileSide::Sell, 1, 0, true},
        {TileSide::Sell, 93, 61, true}, {TileSide::Sell, 93, 30, true}, {TileSide::Sell, 94, 30, false},
        {TileSide::Buy, 0, 30, true},   {TileSide::Buy, 50, 62, false}, {TileSide::Buy, -1, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InButtonRegion(c.side, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(TileTexts, PricesShowTheProductsDigits)
{
    struct Case
    {
        double price;
        int digits;
        const wchar_t* text;
    };
    // Two rows pin down the rounding. The double nearest to 0.285 lies slightly below it, and
    // 1.0049999999 is plainly below the half, yet both must round up: cutting off at the exact
    // half would give 0.28 and 1.00. Missing decimals are filled with zeros.
    const Case cases[] = {
        {1.23456, 5, L"1.23456"}, {1.1, 5, L"1.10000"},       {2000.5, 2, L"2000.50"},
        {0.285, 2, L"0.29"},      {1.0049999999, 2, L"1.01"}, {0, 3, L"0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTilePrice(c.price, c.digits).ToUtf8(), CString(c.text).ToUtf8()) << c.price;
}

TEST(TileTexts, BigDigitSplitFollowsThePipsRatio)
{
    struct Case
    {
        const wchar_t* text;
        int ratio;
        const wchar_t* prefix;
        const wchar_t* big;
        const wchar_t* tail;
    };
    // The ratio sets the length of the tail: none for 1, one character for 10, two for 100. The
    // two characters before it are the big digits, or three when the point is one of them, so
    // "0.5" at ratio 1 is big as a whole and "2000.50" at 100 gives "00.".
    const Case cases[] = {
        {L"1.23456", 10, L"1.23", L"45", L"6"},
        {L"1234.56", 1, L"1234.", L"56", L""},
        {L"0.5", 1, L"", L"0.5", L""},
        {L"7", 1, L"", L"", L"7"}, // one character: all of it in the tail
        {L"110.123", 10, L"110.", L"12", L"3"},
        {L"2000.50", 100, L"20", L"00.", L"50"}, // the point just before the last digits
        {L"12.5", 100, L"", L"12", L".5"},       // too short: the tail follows without overlap
    };
    for (const Case& c : cases) {
        const BigDigits split = SplitBigDigits(c.text, c.ratio);
        EXPECT_EQ(split.prefix.ToUtf8(), CString(c.prefix).ToUtf8()) << CString(c.text).ToUtf8();
        EXPECT_EQ(split.big.ToUtf8(), CString(c.big).ToUtf8()) << CString(c.text).ToUtf8();
        EXPECT_EQ(split.tail.ToUtf8(), CString(c.tail).ToUtf8()) << CString(c.text).ToUtf8();
    }
}

TEST(TileTexts, SpreadIsInPointsOfThePipsRatio)
{
    // The difference is divided by the ratio over ten to the digits: 0.00025 / (10 / 100000) =
    // 2.5. With 2 digits and ratio 1 it is 0.50 / 0.01 = 50.
    EXPECT_NEAR(TileSpread(1.10025, 1.10000, 5, 10), 2.5, 1e-9);
    EXPECT_NEAR(TileSpread(2000.50, 2000.00, 2, 1), 50.0, 1e-9);
    EXPECT_NEAR(TileSpread(2000.50, 2000.00, 2, 300), 50.0 / 300, 1e-9);
    // Rounded to the digits first; a divisor of 0 counts as 1.
    EXPECT_NEAR(TileSpread(1.100254, 1.100001, 5, 10), 2.5, 1e-9);
    // With ratio 0 the whole divisor, 0 / 100, is zero and is replaced by 1. The plain price
    // difference of 0.5 comes back, not 50 points.
    EXPECT_NEAR(TileSpread(1.5, 1.0, 2, 0), 0.5, 1e-9);
}

TEST(TileTexts, DigitsOfAnUnknownProductComeFromItsCode)
{
    struct Case
    {
        const wchar_t* code;
        int digits;
        int ratio;
    };
    // The ratio goes with the code as well as the digits: USDJPY has 3 digits like XAGUSD, but
    // ratio 10 instead of 1. The empty code gets the same 5 digits and ratio 10 as EURUSD.
    const Case cases[] = {
        {L"XAGUSD", 3, 1}, {L"LLS", 3, 1},     {L"XAUUSD", 2, 1},  {L"LLG", 2, 1}, {L"CLWTI", 2, 1},
        {L"USDX", 2, 1},   {L"USDJPY", 3, 10}, {L"EURUSD", 5, 10}, {L"", 5, 10},
    };
    for (const Case& c : cases) {
        const ProductDigits digits = DigitsByCode(c.code, L"XAGUSD", L"XAUUSD");
        EXPECT_EQ(digits.digits, c.digits) << CString(c.code).ToUtf8();
        EXPECT_EQ(digits.pipsRatio, c.ratio) << CString(c.code).ToUtf8();
    }
    EXPECT_FALSE(IsKnownQuoteTime(0));
    // This value needs more than 32 bits. Narrowed to 32 bits it would turn into 1000, so the time
    // has to stay 64 bits wide up to this check.
    EXPECT_FALSE(IsKnownQuoteTime(2147483649000LL));
    EXPECT_TRUE(IsKnownQuoteTime(1704067200));
}

TEST(TileLooks, ColoursFollowTheDirectionAndTheConvention)
{
    // The flag says whether a rise is green; turning it over swaps green and red, while direction
    // 0 stays grey. Labels use darker shades than prices: 93, 159, 53 against 106, 188, 56 for the
    // green.
    EXPECT_EQ(PriceColour(1, true), RGB(106, 188, 56));
    EXPECT_EQ(PriceColour(1, false), RGB(255, 67, 85));
    EXPECT_EQ(PriceColour(-1, true), RGB(255, 67, 85));
    EXPECT_EQ(PriceColour(0, false), RGB(221, 221, 221));
    EXPECT_EQ(LabelColour(-1, false), RGB(93, 159, 53));
    EXPECT_EQ(LabelColour(0, true), RGB(170, 170, 170));
    // The last price is red after a fall whatever the convention.
    EXPECT_EQ(LastPriceColour(1), RGB(255, 67, 85));
    EXPECT_EQ(LastPriceColour(-1), RGB(106, 188, 56));
    EXPECT_EQ(LastPriceColour(0), RGB(221, 221, 221));
}

TEST(TileLooks, ButtonSkinsBySideDirectionConventionAndStyle)
{
    struct Case
    {
        TileSide side;
        int direction;
        bool risesGreen;
        bool light;
        int index;
    };
    // Turning the convention over swaps a side's rising and falling skins: the dark sell button
    // goes from 3 to 4 for direction 1, and the buy button from 6 to 5 for direction -1. Indexes 3
    // and 5 occur in both styles, so an index alone does not tell the style; lightFace has to be
    // read with it.
    const Case cases[] = {
        {TileSide::Sell, 0, true, false, 11}, {TileSide::Sell, 1, true, false, 3},
        {TileSide::Sell, 1, false, false, 4}, {TileSide::Sell, -1, true, false, 4},
        {TileSide::Buy, 0, true, false, 12},  {TileSide::Buy, 1, true, false, 5},
        {TileSide::Buy, -1, true, false, 6},  {TileSide::Buy, -1, false, false, 5},
        {TileSide::Sell, 0, true, true, 2},   {TileSide::Sell, 1, true, true, 3},
        {TileSide::Sell, -1, true, true, 1},  {TileSide::Buy, 0, false, true, 0},
        {TileSide::Buy, 1, true, true, 7},    {TileSide::Buy, 1, false, true, 5},
    };
    for (const Case& c : cases) {
        const ButtonSkin skin = ChooseButtonSkin(c.side, c.direction, c.risesGreen, c.light);
        EXPECT_EQ(skin.index, c.index) << static_cast<int>(c.side) << " " << c.direction << " " << c.risesGreen;
        EXPECT_EQ(skin.lightFace, c.light);
    }
}

TEST(TileLooks, SkinRowsOfTheButtonStates)
{
    // Disabled wins over the other two flags. Of an enabled button, both flags together give row
    // 2, either one alone row 1, and neither row 0.
    EXPECT_EQ(SkinStateRow(false, true, true), 3);
    EXPECT_EQ(SkinStateRow(true, true, true), 2);
    EXPECT_EQ(SkinStateRow(true, true, false), 1);
    EXPECT_EQ(SkinStateRow(true, false, true), 1);
    EXPECT_EQ(SkinStateRow(true, false, false), 0);
    // Row 3 is the disabled state, so this is the face of a disabled button that has no skin.
    EXPECT_EQ(PlainButtonFill(3), RGB(247, 243, 247));
    EXPECT_EQ(PlainButtonOutline(false), RGB(206, 203, 206));
}

TEST(TradeClick, EachTradeModeActsOnItsOwnKindOfClick)
{
    struct Case
    {
        int mode;
        bool doubleClick;
        TradeClickAction action;
    };
    // Modes 1 and 2 mirror each other, so one kind of click never trades in both. Modes 3 and -1
    // stand for values outside the known range, which must do nothing.
    const Case cases[] = {
        {0, false, TradeClickAction::OpenOrderWindow},
        {0, true, TradeClickAction::OpenOrderWindow},
        {1, false, TradeClickAction::QuickOrder},
        {1, true, TradeClickAction::None},
        {2, false, TradeClickAction::None},
        {2, true, TradeClickAction::QuickOrder},
        {3, false, TradeClickAction::None},
        {-1, true, TradeClickAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideTradeClick(c.mode, c.doubleClick), c.action) << c.mode << " " << c.doubleClick;
    EXPECT_EQ(DirectionOfButton(kBuyButtonId), 0);
    EXPECT_EQ(DirectionOfButton(kSellButtonId), 1);
    // The direction 0 means buy, so an unknown id needs a value of its own; -1 cannot be mistaken
    // for an order side.
    EXPECT_EQ(DirectionOfButton(3), -1);
}

} // namespace
} // namespace pxr9::tradetiles
