// End-to-end: the broker's feed service in this process, the download libraries connected to it
// over loopback, the market-data stores behind the feed adapter, and a chart page switched to its
// tick chart: the ticks come from the feed, live quotes move the window, paging asks for older
// ticks, and the tick chart's indicator is computed over them.

#include "FeedEndToEndFixture.h"

#include "charts/kline/ChartCommands.h"
#include "sim/lib/TickHistory.h"

namespace pxr9::kline::testing {
namespace {

// The feed numbers its ticks from its epoch: every tick it delivers lies past the epoch's first day.
const std::int32_t kFeedNumbering = sim::NewestTickIndex(sim::kTickEpoch + 24 * 3600);

class TickChartEndToEndTest : public KLineEndToEndTest
{
protected:
    CTickWnd& tick() { return view.GetTickWnd(); }
    bool HasTicks() { return tick().GetTickCount() > 0; }
    int FirstId() { return tick().GetTick(0).nIndex; }
    int LastId() { return tick().GetTick(tick().GetTickCount() - 1).nIndex; }
};

TEST_F(TickChartEndToEndTest, TheTickChartShowsTheFeedsTicksFollowsLiveQuotesAndPagesBack)
{
    view.SetSymbol(kGold, 0, 0, 0);
    view.OnChartCommand(kCmdTickChart);
    ASSERT_TRUE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    // Live quotes that come before the feed's delivery show as ticks numbered on their own (from 1)
    // until the delivery takes their place: the window is read once it holds the feed's ticks.
    ASSERT_TRUE(Until([&] { return HasTicks() && LastId() >= kFeedNumbering; }));
    EXPECT_TRUE(tick().IsLive());
    EXPECT_EQ(tick().GetTick(0).nIndex + tick().GetTickCount() - 1, LastId()); // consecutive ticks

    // The pane indicator is computed over the ticks once they arrived.
    ASSERT_TRUE(Until([&] { return tick().GetPaneIndicator(1)->Output().lineCount > 0; }));
    EXPECT_EQ(tick().GetPaneIndicator(1)->Name(), CString(L"MACD"));

    // Live quotes of the subscribed code (the page's and its compact tick list's references) append
    // ticks and the window follows them.
    ASSERT_EQ(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(kGold), 2);
    const int newest = LastId();
    EXPECT_TRUE(Until([&] { return LastId() > newest; }));
    EXPECT_TRUE(tick().IsLive());

    // Paging back shows the ticks before the window, from the store or asked from the feed.
    const int first = FirstId();
    tick().PageBack();
    ASSERT_TRUE(Until([&] { return HasTicks() && LastId() < first; }));
    EXPECT_FALSE(tick().IsLive());
    EXPECT_EQ(LastId(), first - 1);
    EXPECT_EQ(LastId() - FirstId() + 1, tick().GetTickCount()) << "a full window of consecutive ticks";

    // The K-line chart comes back with its bars.
    view.OnChartCommand(kCmdKLineChart);
    EXPECT_FALSE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    EXPECT_TRUE(Until([&] { return view.GetKLineWnd().GetBarCount() > 0; }));
}

} // namespace
} // namespace pxr9::kline::testing
