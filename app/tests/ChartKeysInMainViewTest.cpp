// The keys the main window hands the active chart pane reach the chart page's charts: Enter on the
// K-line chart shows the intraday chart, Enter there goes on to the next chart.

#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "app/workspace/ContentPane.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"

#include <QTest>

namespace pxr9::app {
namespace {

class ChartKeysInMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        ASSERT_FALSE(ChartPanes().empty());
    }

    ProgramPaneContents contents_;
};

TEST_F(ChartKeysInMainViewTest, EnterOnTheChartPaneCyclesThePageThroughItsIntradayAndTickChartsAndBack)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    ASSERT_EQ(page.GetChartMode(), 0);
    constexpr LPARAM kForwarded = 1; // as the main window's key filter hands it on
    pane.SendMessage(WM_KEYDOWN, VK_RETURN, kForwarded);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 1);
    EXPECT_EQ(pane.GetChartMode(), 1) << "the pane reports the page's chart";
    pane.SendMessage(WM_KEYDOWN, VK_RETURN, kForwarded);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 2) << "the tick chart follows the intraday chart";
    pane.SendMessage(WM_KEYDOWN, VK_RETURN, kForwarded);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 0) << "and the K-line chart the tick chart";
}

TEST_F(ChartKeysInMainViewTest, EscOnTheChartGoesBackToThePreviousChartAndLeavesThePaneAsItIs)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    page.OnChartCommand(kline::kCmdIntradayChart);
    page.OnChartCommand(kline::kCmdTickChart);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(page.GetChartMode(), 2);

    // A real key press on the page: it passes the pane on its way to the chart.
    QTest::keyClick(page.GetScreen().GetWidget(), Qt::Key_Escape);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 1) << "back to the chart shown before";
    ASSERT_FALSE(ChartPanes().empty());
    EXPECT_EQ(ChartPanes().front(), &pane) << "the pane did not go back as well";
}

} // namespace
} // namespace pxr9::app
