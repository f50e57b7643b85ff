/*
 * Formats single quote cells and checks their text, colours and change marks. The fixture owns the
 * theme, the facts and the memory of earlier values, while formatters are short-lived objects
 * working on them. Comparisons between updates therefore rest on the memory, which is kept per
 * product code and not per row position. Prices enter it through Remember, volumes while their
 * cell is formatted.
 */
#include "quotes/logic/QuoteRowFormat.h"
#include "quotes/logic/ReportFields.h"

#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/QuoteBytes.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

// Market kind used unless a test passes another; the exchange cases use 1 to 3.
constexpr int kTrade = 8;

MarketItem Row(int codeId, float buy, float sell, float preClose = 100.0f)
{
    MarketItem item;
    item.nCodeId = codeId;
    item.nValid = 1;
    item.strCode = L"SYN";
    item.quote.nPriority = 1;
    item.quote.fPreClose = preClose;
    // The last price follows the buy price, so a test that passes a new buy price also moves the
    // last price cell.
    item.quote.fPrice = buy;
    item.quote.fBuy = buy;
    item.quote.fSell = sell;
    item.nCategoryHigh = kTrade;
    return item;
}

class QuoteRowFormatTest : public ::testing::Test
{
protected:
    // The feed's no-value marker, as the data hub sets it at start-up.
    void SetUp() override { CMarketData::SetInvalidMarker(0xFFFFFFFFu); }
    // The marker is static and would otherwise stay set for later tests.
    void TearDown() override { CMarketData::SetInvalidMarker(0); }

    // Takes the result out of its optional unchecked, so it suits just the markets FormatCell
    // answers. It does not call Remember, so the price to compare with stays as it was.
    QuoteCellLook Cell(const MarketItem& item, int field, int market = kTrade)
    {
        const QuoteRowFormatter formatter(theme, memory);
        return *formatter.FormatCell(item, field, market, facts);
    }
    // One board update: every row formatted, then remembered.
    std::vector<COLORREF> BuyTiles(const std::vector<MarketItem>& rows)
    {
        const QuoteRowFormatter formatter(theme, memory);
        std::vector<COLORREF> tiles;
        for (const MarketItem& row : rows) {
            tiles.push_back(*formatter.FormatCell(row, kFieldBuy, kTrade, facts)->background);
            // Has to follow the formatting: remembered first, the row would be compared with
            // itself and no move would show.
            formatter.Remember(row);
        }
        return tiles;
    }

    // Declared in the fixture so that theme and memory outlive each formatter made from them.
    QuoteTheme theme = MakeQuoteTheme(0, 0);
    CQuoteMemory memory;
    QuoteRowFacts facts;
};

TEST_F(QuoteRowFormatTest, TilesStayWithTheirCodeWhenTheRowsAreResorted)
{
    facts.digits = 2;
    EXPECT_EQ(BuyTiles({Row(1, 10, 10), Row(2, 20, 20)}), (std::vector<COLORREF>{kNoDataGrey, kNoDataGrey}))
        << "nothing to compare with on the first update";
    // Code 1 went from 10 to 11 and code 2 from 20 to 19, hence one rise and one fall.
    EXPECT_EQ(BuyTiles({Row(1, 11, 11), Row(2, 19, 19)}), (std::vector<COLORREF>{theme.rise, theme.fall}));
    // Re-sorted by price, unchanged: each code keeps its own colour, whatever its position.
    EXPECT_EQ(BuyTiles({Row(2, 19, 19), Row(1, 11, 11)}), (std::vector<COLORREF>{theme.fall, theme.rise}));
}

TEST_F(QuoteRowFormatTest, EveryCodeIsRememberedNotOnlyTheFirstHundred)
{
    facts.digits = 2;
    std::vector<MarketItem> rows;
    for (int code = 1; code <= 150; ++code)
        rows.push_back(Row(code, 10, 10));
    BuyTiles(rows);
    for (MarketItem& row : rows)
        row.quote.fBuy = 12;
    // This update sees the step from 10 to 12; the next one repeats the same prices and must still
    // show the rise.
    BuyTiles(rows);
    EXPECT_EQ(BuyTiles(rows).back(), theme.rise) << "the 150th code keeps its rise colour while unchanged";
    // Three updates of 150 codes leave 150 entries, so a known code is updated and not added
    // again.
    EXPECT_EQ(memory.Size(), 150u);
}

TEST_F(QuoteRowFormatTest, RowWithoutDataShowsGreyTiles)
{
    MarketItem row = Row(1, 10, 10);
    // The prices stay filled in, so the grey can come from the validity flag alone.
    row.nValid = 0;
    EXPECT_EQ(Cell(row, kFieldSell).background, kNoDataGrey);
    EXPECT_EQ(Cell(row, kFieldName).textColor, kNoDataGrey);
}

TEST_F(QuoteRowFormatTest, ChangeMarkComparesWithTheSameCodesLastPrice)
{
    const QuoteRowFormatter formatter(theme, memory);
    formatter.Remember(Row(1, 10, 10));
    formatter.Remember(Row(2, 50, 50));
    // The price remembered last is code 2's 50; compared with that, code 1's 10 would wrongly
    // count as changed.
    EXPECT_FALSE(Cell(Row(1, 10, 10), kFieldLast).changed) << "unchanged although another code was shown before";
    EXPECT_TRUE(Cell(Row(2, 51, 51), kFieldLast).changed);
    EXPECT_FALSE(Cell(Row(3, 51, 51), kFieldLast).changed) << "a code seen for the first time";
}

TEST_F(QuoteRowFormatTest, ChangePercentColoursFollowItsText)
{
    struct Case
    {
        float ratio;
        const wchar_t* text;
        // A pointer to member lets the table name a colour that is looked up later in the
        // fixture's theme.
        COLORREF QuoteTheme::*color;
    };
    // The last ratio rounds to zero but keeps its minus sign in the text, so it takes the fall
    // colour and not the flat one.
    for (const Case& row : {Case{0.0123f, L"1.23%", &QuoteTheme::rise}, Case{-0.0123f, L"-1.23%", &QuoteTheme::fall},
                            Case{0.0f, L"0.00%", &QuoteTheme::flat}, Case{-0.00001f, L"-0.00%", &QuoteTheme::fall}}) {
        MarketItem item = Row(1, 10, 10);
        marketdata::SetQuoteFloat(item.quote, 64, row.ratio);
        const QuoteCellLook look = Cell(item, kFieldChangePercent);
        EXPECT_EQ(look.text, CString(row.text));
        EXPECT_EQ(look.textColor, theme.*row.color) << look.text.ToUtf8();
    }
}

TEST(QuoteSpread, UsesTheFullPipsRatio)
{
    struct Case
    {
        double buy;
        double sell;
        int digits;
        int ratio;
        const wchar_t* text;
    };
    // The ratio also sets the decimals: 7 points / 10 read 0.7, 7 / 1 reads 7, and 30 / 1000 read
    // 0.030. A spread of zero reads a bare 0, and so does a ratio of 0, unlike FormatMiniSpread,
    // which then counts points.
    const Case cases[] = {
        {1.23457, 1.23450, 5, 10, L"0.7"},     {1.23457, 1.23450, 5, 1, L"7"}, {1.23457, 1.23457, 5, 10, L"0"},
        {1800.50, 1800.20, 2, 1000, L"0.030"}, {100.10, 100.00, 2, 0, L"0"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(FormatSpread(row.buy, row.sell, row.digits, row.ratio), CString(row.text)) << row.ratio;
}

TEST_F(QuoteRowFormatTest, ExchangeQuotesDashAMissingLastPrice)
{
    MarketItem item = Row(1, 10, 10);
    item.quote.fPrice = 0;
    // A change is present, yet its cell must show dashes too, because there is no last price
    // behind it.
    item.quote.fChange = 0.5f;
    for (const int market : {1, 2, 3}) {
        EXPECT_EQ(Cell(item, kFieldLast, market).text, CString(L"---")) << market;
        EXPECT_EQ(Cell(item, kFieldChange, market).text, CString(L"---")) << market;
        EXPECT_EQ(Cell(item, kFieldChangePercent, market).text, CString(L"---")) << market;
    }
    facts.noSellText = L"n/a";
    // On market 2 a sell price this large stands for no seller and gives way to the supplied text;
    // market 1 does not use that text.
    item.quote.fSell = 1000000000.0f;
    EXPECT_EQ(Cell(item, kFieldSell, 2).text, CString(L"n/a"));
    EXPECT_NE(Cell(item, kFieldSell, 1).text, CString(L"n/a"));
}

TEST_F(QuoteRowFormatTest, VolumeColourComparesWithTheSameCodesLastVolume)
{
    MarketItem first = Row(1, 10, 10);
    MarketItem second = Row(2, 10, 10);
    first.quote.fVolume = 100;
    second.quote.fVolume = 200;
    // The result is dropped on purpose: formatting the volume cell is what records the volume for
    // its code.
    Cell(first, kFieldVolume, 1);
    Cell(second, kFieldVolume, 1);
    EXPECT_EQ(Cell(first, kFieldVolume, 1).textColor, theme.volume) << "rows of other codes in between";
    first.quote.fVolume = 101;
    EXPECT_EQ(Cell(first, kFieldVolume, 1).textColor, theme.volumeChanged);
}

// The volume column shows the volume on every exchange market; markets 2 and 3 write it as an
// amount is written.
TEST_F(QuoteRowFormatTest, TheVolumeColumnShowsTheVolumeNotTheAmount)
{
    MarketItem item = Row(1, 10, 10);
    item.quote.fVolume = 12345;
    // Differs from the volume so that a mix-up of the two fields would show in the text.
    item.quote.fAmount = 987654321;
    EXPECT_EQ(Cell(item, kFieldVolume, 1).text, FormatVolume(12345));
    for (const int market : {2, 3})
        EXPECT_EQ(Cell(item, kFieldVolume, market).text, FormatAmount(12345)) << market;
}

TEST_F(QuoteRowFormatTest, OtherMarketsLeaveTheRowAsItIs)
{
    // Calls the formatter directly, since Cell would dereference the empty result expected here.
    const QuoteRowFormatter formatter(theme, memory);
    EXPECT_FALSE(formatter.FormatCell(Row(1, 10, 10), kFieldBuy, 5, facts).has_value());
}

} // namespace
} // namespace pxr9::quotes
