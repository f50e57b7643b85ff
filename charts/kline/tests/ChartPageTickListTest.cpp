// The chart page's tick lists end to end: the broker's feed in this process over loopback, the
// stores behind the feed adapter, and a chart page that shows its full-page tick list in place of
// its chart, follows the live ticks, pages with the keys and goes back to its chart on Esc.

#include "testsupport/LoopbackFeedRig.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/WindowTestSupport.h"

namespace pxr9::kline::testing {
namespace {

using namespace pxr9::marketdata::testing;
using namespace std::chrono_literals;

const int kGold = sim::SymbolCatalog::MakeCodeId("101");

class ChartPageTickListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CKLineWnd::ClearLastState();
        std::string error;
        ASSERT_TRUE(feed.Start(error)) << error;
        ASSERT_TRUE(frame.Create(CRect(0, 0, 800, 500)));
        ASSERT_TRUE(view.Create(CRect(0, 0, 800, 500), &frame, 1));
    }

    static std::int32_t NewestShown(const CFullFenBiWnd& list)
    {
        const TickBuffer& ticks = list.Ticks();
        return ticks.nReturned > 0 ? ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].nIndex
                                   : -1;
    }

    MarketSandbox sandbox{MarketSandbox::ClockKind::System};
    LoopbackFeedRig feed;
    pxr9::ui::testing::TopLevelFrame frame;
    CKLineView view;
};

TEST_F(ChartPageTickListTest, FullTickListTakesTheChartAreaFollowsLiveTicksAndLeavesOnEscape)
{
    view.SetSymbol(kGold, 0, 0, 0);
    CFullFenBiWnd& list = view.GetFullTickList();
    EXPECT_TRUE(feed.Until([&] { return view.GetTickList().Ticks().nReturned > 0; }))
        << "the compact list reads the symbol's ticks from creation on";
    EXPECT_FALSE(list.IsActive()) << "the full list reads nothing while hidden";

    const CRect chartArea = view.GetScreen().GetChildRect(&view.GetKLineWnd());
    view.SendMessage(WM_COMMAND, kCmdFullTickList, 0);
    ASSERT_TRUE(view.IsFullTickListShown());
    EXPECT_TRUE(list.IsActive());
    const CRect area = view.GetScreen().GetChildRect(&list);
    EXPECT_EQ(area.left, chartArea.left);
    EXPECT_EQ(area.right, chartArea.right) << "beside the quick-trade column";
    EXPECT_EQ(area.top, chartArea.top) << "under the title bar";
    EXPECT_GE(area.bottom, chartArea.bottom) << "with the indicator bar's place";
    EXPECT_GT(list.Page().PageSize(), 30);
    ASSERT_TRUE(feed.Until([&] { return list.Ticks().nReturned == list.Page().PageSize(); }));

    // The newest page follows the live ticks of the symbol.
    const std::int32_t newest = NewestShown(list);
    EXPECT_TRUE(feed.Until([&] { return NewestShown(list) > newest; }));

    // The keys the frame forwards page back in the history.
    view.SendMessage(WM_KEYDOWN, 34, 1);
    EXPECT_NE(list.GetAnchorId(), -1);
    EXPECT_LT(NewestShown(list), newest + 1);

    view.SendMessage(WM_KEYDOWN, 27, 1);
    EXPECT_FALSE(view.IsFullTickListShown());
    EXPECT_FALSE(list.IsActive());
    EXPECT_TRUE(view.GetScreen().GetChildRect(&view.GetKLineWnd()).Height() > 0);
}

} // namespace
} // namespace pxr9::kline::testing
