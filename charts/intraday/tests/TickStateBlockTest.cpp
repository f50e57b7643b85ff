// The tick chart's state block: its size and record order, a round trip, a damaged block, and a
// chart restored from a block.

#include "testsupport/MarketTestSupport.h"

#include "charts/intraday/StateRecords.h"
#include "charts/intraday/TickStateBlock.h"
#include "charts/intraday/TickWnd.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pxr9::intraday {
namespace {

// Panes 0 to 2 are shown, 3 and 4 hidden; the price pane weighs 3.0 and the others 1.5. The four
// indicator names belong to the panes below the price pane, so index 0, MACD, is for pane 1 and
// index 1, RSI, for pane 2.
TickStateContent SampleContent()
{
    TickStateContent content;
    content.view.crossHair = 1;
    content.view.pixelsPerTick = 4.0;
    for (int pane = 0; pane < 5; ++pane) {
        content.panes[static_cast<std::size_t>(pane)] = SavedPane{pane, pane <= 2 ? 1 : 0, pane == 0 ? 3.0 : 1.5};
    }
    content.paneIndicators = {CString(L"MACD"), CString(L"RSI"), CString(), CString()};
    return content;
}

std::vector<std::int32_t> TagsOf(const std::vector<std::uint8_t>& block)
{
    std::vector<std::int32_t> tags;
    WalkStateRecords(block, [&tags](std::int32_t tag, auto, auto) { tags.push_back(tag); });
    return tags;
}

TEST(TickStateBlock, SizeAndRecordOrderFollowTheBlockLayout)
{
    const TickStateContent content = SampleContent();
    const std::vector<std::uint8_t> block = WriteTickState(content);
    // Without text the block takes 256 bytes: 28 for the view record, 5 * 28 = 140 for the panes
    // and 88 for the four indicator records. The seven characters add two bytes each, 270 in all.
    EXPECT_EQ(block.size(), 256U + 2 * 7); // "MACD" and "RSI"
    EXPECT_EQ(TagsOf(block), (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(TickStateBlock, ABlockReadsBackWhatWasWritten)
{
    const ParsedTickState parsed = ReadTickState(WriteTickState(SampleContent()));
    EXPECT_FALSE(parsed.damaged);
    ASSERT_TRUE(parsed.view.has_value());
    EXPECT_EQ(parsed.view->crossHair, 1);
    EXPECT_DOUBLE_EQ(parsed.view->pixelsPerTick, 4.0);
    ASSERT_EQ(parsed.panes.size(), 5U);
    EXPECT_EQ(parsed.panes[2].shown, 1);
    EXPECT_EQ(parsed.panes[3].shown, 0);
    EXPECT_DOUBLE_EQ(parsed.panes[1].weight, 1.5);
    ASSERT_EQ(parsed.paneIndicators.size(), 4U);
    EXPECT_EQ(parsed.paneIndicators[1], (std::pair<int, CString>{1, CString(L"RSI")}));
    EXPECT_EQ(parsed.paneIndicators[3].second, CString());
}

TEST(TickStateBlock, ADamagedBlockStopsWhereARecordDoesNotFit)
{
    std::vector<std::uint8_t> block = WriteTickState(SampleContent());
    struct Case
    {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::size_t panesRead;
    };
    // The offsets follow from the 28-byte view and pane records. The cut leaves 94 bytes, 10 of
    // them in the third pane's record. The other two cases overwrite the total length that opens a
    // record, the first pane's at 28 and the second's at 56. Panes read before the damage are
    // kept, hence 2, 0 and 1.
    const Case cases[] = {
        {"cut inside the third pane record", [](auto& b) { b.resize(28 + 2 * 28 + 10); }, 2},
        {"a total length beyond the block",
         [](auto& b) {
             const std::int32_t huge = 1 << 30;
             std::memcpy(b.data() + 28, &huge, 4);
         },
         0},
        {"a total length below the record head",
         [](auto& b) {
             const std::int32_t tiny = 4;
             std::memcpy(b.data() + 28 + 28, &tiny, 4);
         },
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> damaged = block;
        c.damage(damaged);
        const ParsedTickState parsed = ReadTickState(damaged);
        EXPECT_TRUE(parsed.damaged) << c.what;
        EXPECT_EQ(parsed.panes.size(), c.panesRead) << c.what;
    }
}

class TickChartStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The block stores indicators by name, so formulas of these names have to exist before a
        // test loads it. The last state is shared between charts, so what an earlier test left is
        // dropped here.
        pxr9::marketdata::testing::AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
        pxr9::marketdata::testing::AddFormula(L"RSI", L"R:CLOSE-REF(CLOSE,1);");
        CTickWnd::ClearLastState();
        chart.OnSize(800, 400);
    }

    // Declared before the chart, so it is made first and destroyed after it.
    pxr9::marketdata::testing::MarketSandbox sandbox;
    CTickWnd chart;
};

TEST_F(TickChartStateTest, AChartTakesItsPanesZoomAndCrossHairFromABlock)
{
    chart.LoadState(WriteTickState(SampleContent()));
    // Five panes are stored, but the count covers the three shown ones.
    EXPECT_EQ(chart.GetPaneCount(), 3);
    EXPECT_TRUE(chart.GetGeometry().panes[2].shown);
    EXPECT_DOUBLE_EQ(chart.GetGeometry().pixelsPerTick, 4.0);
    EXPECT_EQ(chart.IsCrossHairShown(), 1);
    EXPECT_EQ(chart.GetPaneIndicator(2)->Name(), CString(L"RSI"));
    EXPECT_EQ(chart.GetActivePane(), 1);
    // The block is the last state now: it is what the chart saves again.
    EXPECT_EQ(chart.SaveStateBlock(StateLines::Included), WriteTickState(SampleContent()));
}

TEST_F(TickChartStateTest, UnusableValuesOfABlockKeepTheDefaults)
{
    TickStateContent content = SampleContent();
    content.view.pixelsPerTick = -3.0;
    for (SavedPane& pane : content.panes) {
        pane.shown = 0; // no pane at all
    }
    // A NaN fails every ordered comparison, so a plain check for weight <= 0 would let it through.
    // The pane is expected to keep its default of 0.8, just as the zoom of -3.0 gives way to 1.0.
    content.panes[1].weight = std::numeric_limits<double>::quiet_NaN();
    chart.LoadState(WriteTickState(content));
    EXPECT_DOUBLE_EQ(chart.GetGeometry().pixelsPerTick, 1.0);
    EXPECT_TRUE(chart.GetGeometry().panes[0].shown); // the price pane at least
    EXPECT_DOUBLE_EQ(chart.GetGeometry().panes[1].weight, 0.8);
}

} // namespace
} // namespace pxr9::intraday
