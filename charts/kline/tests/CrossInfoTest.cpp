/*
 * Checks the texts and colours that BuildCrossInfoItems lists for one chart bar, and the tolerance
 * of ChangeColour beneath them. Bar and Input prepare a bar with fixed time and volume, Label
 * turns text ids into readable marks, and Texts flattens the result for comparison. The list
 * starts with the time, and for most kinds labels and values then alternate, so the tests address
 * items by index. The invalid-value marker must be set before a list is built, because a missing
 * amount is recognised by it.
 */
#include "charts/kline/CrossInfo.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace pxr9::kline {
namespace {

// The five colours differ from one another, so an item painted with the wrong one is caught.
constexpr COLORREF kText = RGB(1, 1, 1);
constexpr COLORREF kLabel = RGB(2, 2, 2);
constexpr COLORREF kRise = RGB(0, 200, 0);
constexpr COLORREF kFall = RGB(200, 0, 0);
constexpr COLORREF kFlat = RGB(9, 9, 9);
constexpr CrossInfoColours kColours{kText, kLabel, kRise, kFall, kFlat};

// Narrows character by character, which is enough for the plain ASCII these lists contain.
std::string Text(const CString& text)
{
    std::string out;
    for (const wchar_t c : std::wstring(text.GetString())) {
        out += static_cast<char>(c);
    }
    return out;
}

// Returns the id itself as text, such as "#20476", so a test sees which label was asked for
// without loading language tables.
CString Label(int id)
{
    CString text;
    text.Format(L"#%d", id);
    return text;
}

KLineBar Bar(float open, float high, float low, float close)
{
    // 2024-01-15 09:05 UTC; no amount (the invalid-value marker: the amount reads "---").
    const float noAmount = std::bit_cast<float>(CMarketData::kInvalidMarkerBits);
    return KLineBar{1705309500, open, high, low, close, 1500.0f, noAmount, 0, 0};
}

// Keeps pointers to both bars, so they must outlive the result; the tests hold them as locals. A
// null previous bar is allowed and makes the open the base.
CrossInfoBar Input(const KLineBar& bar, const KLineBar* previous, int type, int kind)
{
    CrossInfoBar input;
    input.bar = &bar;
    input.previous = previous;
    marketdata::BreakDownUtc(bar.time, input.time);
    input.kLineType = type;
    input.digits = 2;
    input.symbolKind = kind;
    return input;
}

std::vector<std::string> Texts(const std::vector<CrossInfoItem>& items)
{
    std::vector<std::string> out;
    for (const CrossInfoItem& item : items) {
        out.push_back(Text(item.text));
    }
    return out;
}

// The values read against the invalid-value marker the program's data hub sets at its start.
class CrossInfo : public ::testing::Test
{
protected:
    void SetUp() override { CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits); }
    // The marker is static and would carry over into later tests, so it is cleared.
    void TearDown() override { CMarketData::SetInvalidMarker(0); }
};

// The base is the previous close of 10: the change is 11 - 10 = 1.00, or 10.00%, and the range is
// (11.5 - 9.5) / 10 = 20.00%. The time plus nine pairs of label and value makes 19 items.
TEST_F(CrossInfo, DayBarListsPricesChangeAndVolumeAgainstThePreviousClose)
{
    const KLineBar previous = Bar(9.0f, 10.5f, 8.5f, 10.0f);
    const KLineBar bar = Bar(10.0f, 11.5f, 9.5f, 11.0f);
    const auto items = BuildCrossInfoItems(Input(bar, &previous, KLINE_DAY, 1), kColours, Label);
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"20240115", "#20476", "10.00", "#20480", "11.50", "#20484",
                                                      "9.50", "#20488", "11.00", "#20872", "1.00", "#20876", "10.00%",
                                                      "#20880", "20.00%", "#20492", "1.5K", "#20496", "---"}));
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[0].colour, kText);
    EXPECT_EQ(items[1].colour, kLabel);
    EXPECT_EQ(items[2].colour, kFlat); // the open equals the previous close
    EXPECT_EQ(items[4].colour, kRise);
    EXPECT_EQ(items[6].colour, kFall);
    EXPECT_EQ(items[10].colour, kRise);
    // Item 13 is the label of the range row, and its colour is a fixed one, not taken from the
    // palette passed in.
    EXPECT_EQ(items[13].colour, RGB(199, 142, 31));
}

// With no previous bar the open of 10 is the base, so a close of 9 gives -1.00 and -10.00%. An
// intraday time reads month, day, hour, minute.
TEST_F(CrossInfo, IntradayTimeAndTheOpenAsBaseWithoutAPreviousBar)
{
    const KLineBar bar = Bar(10.0f, 10.0f, 9.0f, 9.0f);
    const auto items = BuildCrossInfoItems(Input(bar, nullptr, KLINE_5MIN, 1), kColours, Label);
    ASSERT_GE(items.size(), 15u);
    EXPECT_EQ(Text(items[0].text), "01150905");
    EXPECT_EQ(items[2].colour, kFlat);
    EXPECT_EQ(Text(items[10].text), "-1.00");
    EXPECT_EQ(items[10].colour, kFall);
    EXPECT_EQ(Text(items[12].text), "-10.00%");
}

// A percentage of a zero base has no value, so dashes replace it, while the change of 0 - 0 is
// still a proper number.
TEST_F(CrossInfo, ZeroBaseShowsNoPercentagesAndAZeroChangeIsANumber)
{
    const KLineBar previous = Bar(0.0f, 0.0f, 0.0f, 0.0f);
    const KLineBar flat = Bar(0.0f, 0.0f, 0.0f, 0.0f);
    const auto items = BuildCrossInfoItems(Input(flat, &previous, KLINE_DAY, 1), kColours, Label);
    ASSERT_GE(items.size(), 15u);
    EXPECT_EQ(Text(items[10].text), "0.00");
    EXPECT_EQ(Text(items[12].text), "---");
    EXPECT_EQ(Text(items[14].text), "---");
}

TEST_F(CrossInfo, SymbolKindsChooseTheLastRows)
{
    const KLineBar bar = Bar(10.0f, 11.0f, 9.0f, 10.5f);
    const struct
    {
        int kind;
        std::size_t count;
        // The item before the last one. For kind 6 this is the value "1.5K" and not a label, so
        // its list does not end in the usual pair.
        const char* lastLabel;
        const char* lastValue;
    } cases[] = {{1, 19, "#20496", "---"},    {2, 19, "#20884", "0"},      {3, 19, "#20884", "0"},
                 {4, 15, "#20880", "20.00%"}, {8, 15, "#20880", "20.00%"}, {6, 19, "1.5K", "---"}};
    for (const auto& c : cases) {
        const auto items = BuildCrossInfoItems(Input(bar, nullptr, KLINE_DAY, c.kind), kColours, Label);
        ASSERT_EQ(items.size(), c.count) << "kind " << c.kind;
        EXPECT_EQ(Text(items[c.count - 2].text), c.lastLabel) << "kind " << c.kind;
        EXPECT_EQ(Text(items[c.count - 1].text), c.lastValue) << "kind " << c.kind;
    }
}

TEST_F(CrossInfo, ChangeColourIgnoresLessThanATenthOfTheLastDigit)
{
    EXPECT_EQ(ChangeColour(kColours, 2, 1.0005f, 1.0f), kFlat);
    EXPECT_EQ(ChangeColour(kColours, 2, 1.002f, 1.0f), kRise);
    EXPECT_EQ(ChangeColour(kColours, 2, 0.998f, 1.0f), kFall);
}

} // namespace
} // namespace pxr9::kline
