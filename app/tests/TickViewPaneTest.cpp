// The tick lists in the terminal's main view: the default page's tick-list pane beside the chart
// page reads the first symbol's ticks from the broker's feed in this process, switches to its
// full-page list on a double click (the pane maximises), and the chart page shows its own
// full-page list for the Ctrl+2 hot key's command.

#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "app/workspace/ContentPane.h"

#include "charts/intraday/FenbiView.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "platform/gui/Screenshot.h"
#include "quotes/logic/StockPublic.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/LoopbackFeedRig.h"
#include "testsupport/WindowTestSupport.h"
#include "trading/TradeData.h"

#include <QDir>

namespace pxr9::app {
namespace {

class TickViewPaneTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        static_cast<void>(CTradeData::GetInstance()); // it installs its own trade side; ours replaces it
        marketdata::SetTradeSide(&tradeSide_);
        CState::GetInstance()->SetAccept(true);
        std::string error;
        ASSERT_TRUE(feed_.Start(error)) << error;
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        tickPane_ = dynamic_cast<CContentPane*>(FirstPane(kPaneTickList));
        ASSERT_NE(nullptr, tickPane_);
        ASSERT_NE(nullptr, tickPane_->Content());
        view_ = dynamic_cast<CFenbiView*>(tickPane_->Content()->Window());
        ASSERT_NE(nullptr, view_);
    }

    void TearDown() override
    {
        frame.reset(); // the panes go before their maker
        CTradeData::DestroyInstance();
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        MainFrameTest::TearDown();
    }

    void DoubleClick(CVirtualWnd& list)
    {
        CVirtualScreen& screen = view_->GetScreen();
        const CRect rect = screen.GetChildRect(&list);
        const CPoint point(rect.left + 20, rect.top + 80);
        pxr9::ui::testing::Click(screen, point.x, point.y);
        SendMessage(screen.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, pxr9::ui::testing::MouseMessage(point.x, point.y));
    }

    ProgramPaneContents contents_;
    quotes::testing::AllTradableSide tradeSide_;
    marketdata::testing::LoopbackFeedRig feed_;
    CContentPane* tickPane_ = nullptr;
    CFenbiView* view_ = nullptr;
};

TEST_F(TickViewPaneTest, TheDefaultPageTickListShowsLiveTicksAndOpensItsFullList)
{
    EXPECT_NE(0, view_->GetCodeId()) << "the pane starts with the first symbol";
    ASSERT_TRUE(feed_.Until([this] { return view_->GetTickList().Ticks().nReturned > 3; }));
    CRect pane;
    tickPane_->GetWindowRect(&pane);
    EXPECT_EQ(CMainView::kTickListWidth, pane.Width());

    const QString folder = QDir::currentPath() + "/screenshots/ticklist";
    QDir().mkpath(folder);
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-ticklist.png"));

    DoubleClick(view_->GetTickList());
    ASSERT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == tickPane_; }));
    EXPECT_EQ(CFenbiView::kFullListMode, view_->GetViewMode());
    EXPECT_TRUE(feed_.Until([this] { return view_->GetFullTickList().Ticks().nReturned > 20; }));
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-fulltickview.png"));

    DoubleClick(view_->GetFullTickList());
    EXPECT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == nullptr; }));
    EXPECT_EQ(CFenbiView::kPanelMode, view_->GetViewMode());
}

TEST_F(TickViewPaneTest, TheChartPageShowsItsFullTickListForTheHotKeyCommand)
{
    auto* chartPane = dynamic_cast<CContentPane*>(FirstPane(kPaneChart));
    ASSERT_NE(nullptr, chartPane);
    auto* chart = dynamic_cast<CKLineView*>(chartPane->Content()->Window());
    ASSERT_NE(nullptr, chart);
    chartPane->PostMessage(WM_COMMAND, kline::kCmdFullTickList, 0);
    ASSERT_TRUE(feed_.Until([chart] { return chart->IsFullTickListShown(); }));
    EXPECT_EQ(4, chartPane->GetChartMode());
    EXPECT_TRUE(feed_.Until([chart] { return chart->GetFullTickList().Ticks().nReturned > 20; }));
    const QString folder = QDir::currentPath() + "/screenshots/ticklist";
    QDir().mkpath(folder);
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-chart-fulltick.png"));
    chartPane->SendMessage(WM_KEYDOWN, 27, 1); // Esc, as the frame forwards it
    EXPECT_FALSE(chart->IsFullTickListShown());
    EXPECT_EQ(0, chartPane->GetChartMode());
}

} // namespace
} // namespace pxr9::app
