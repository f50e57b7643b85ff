// The tick lists in the terminal's main view: the default page's tick-list pane beside the chart
// page reads the first symbol's ticks from the broker's feed in this process, switches to its
// full-page list on a double click (the pane maximises), collapses its column with its own button
// (the side toolbar's button brings it back), and the chart page shows its own full-page list for
// the Ctrl+2 hot key's command.

#include "app/ChartToolsHost.h"
#include "testsupport/SourceTree.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/WorkspaceMessages.h"

#include "charts/intraday/FenbiView.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "foundation/UserSetting.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "platform/gui/Screenshot.h"
#include "quotes/logic/StockPublic.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/LoopbackFeedRig.h"
#include "testsupport/WindowTestSupport.h"
#include "trading/TradeData.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace pxr9::app {
namespace {

// Runs the main view against a loopback feed and checks how its tick lists and columns react to
// clicks, commands and keys. SetUp installs the trade side, starts the feed, then shows the view
// and picks out the tick-list pane and the window inside it, so the tests start from a live pane.
// They act through window messages and widget events, then let queued work run, either with
// feed_.Until where a state or ticks must arrive or with ProcessPending, before they look at pane,
// view mode or settings. TearDown removes the frame first, because its panes use the fixture's
// members.
class TickViewPaneTest : public MainFrameTest
{
protected:
    // A fatal assertion here makes GoogleTest skip the test body, which is why the tests use
    // tickPane_ and view_ without null checks. TearDown still runs after such a failure.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        static_cast<void>(CTradeData::GetInstance()); // it installs its own trade side; ours replaces it
        marketdata::SetTradeSide(&tradeSide_);
        CState::GetInstance()->SetAccept(true);
        std::string error;
        // The feed is running before the main view is shown, so the panes are created with it in
        // place.
        ASSERT_TRUE(feed_.Start(error)) << error;
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        // The cast gives null both for a missing pane and for one of another type, so the next
        // assertion covers both.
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
        // The global trade side points at a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        MainFrameTest::TearDown();
    }

    // Sends a whole click and then the double-click message, the order in which Windows reports
    // them. The point is taken from the list's own rectangle in the screen's coordinates: a list
    // at (0, 30) is hit at (20, 110). The list must be shown, and be wider than 20 and higher than
    // 80 pixels, for the point to fall inside it.
    void DoubleClick(CVirtualWnd& list)
    {
        CVirtualScreen& screen = view_->GetScreen();
        const CRect rect = screen.GetChildRect(&list);
        const CPoint point(rect.left + 20, rect.top + 80);
        pxr9::ui::testing::Click(screen, point.x, point.y);
        SendMessage(screen.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, pxr9::ui::testing::MouseMessage(point.x, point.y));
    }

    // Members of this class are destroyed before those of the base, so without the explicit frame
    // reset in TearDown the panes would outlive this object.
    ProgramPaneContents contents_;
    quotes::testing::AllTradableSide tradeSide_;
    marketdata::testing::LoopbackFeedRig feed_;
    // Both pointers are borrowed from the frame's main view and dangle once TearDown has reset the
    // frame.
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

    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("ticklist").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-ticklist.png"));

    DoubleClick(view_->GetTickList());
    // Fatal on failure, since the second double click below needs the full list to be on show.
    ASSERT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == tickPane_; }));
    EXPECT_EQ(CFenbiView::kFullListMode, view_->GetViewMode());
    EXPECT_TRUE(feed_.Until([this] { return view_->GetFullTickList().Ticks().nReturned > 20; }));
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-fulltickview.png"));

    DoubleClick(view_->GetFullTickList());
    EXPECT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == nullptr; }));
    EXPECT_EQ(CFenbiView::kPanelMode, view_->GetViewMode());
}

// The pane's caption command (its button, or the maximise hot key on the active pane) switches to
// the full-page list, which maximises the pane, and back, which restores it.
TEST_F(TickViewPaneTest, ThePanesCaptionCommandSwitchesTheFullListAndBack)
{
    // Posting only queues the command, so the result has to be waited for and cannot be checked on
    // the next line.
    tickPane_->PostMessage(WM_PANE_COMMAND, kPaneCaptionCommand, 0);
    ASSERT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == tickPane_; }));
    EXPECT_EQ(CFenbiView::kFullListMode, view_->GetViewMode());
    EXPECT_TRUE(view_->GetFullTickList().IsActive());

    tickPane_->PostMessage(WM_PANE_COMMAND, kPaneCaptionCommand, 0);
    ASSERT_TRUE(feed_.Until([this] { return frame->MainView()->MaximisedPane() == nullptr; }));
    EXPECT_EQ(CFenbiView::kPanelMode, view_->GetViewMode());
    EXPECT_TRUE(view_->GetTickList().IsActive());

    // Another pane's caption command only maximises it.
    auto* chartPane = FirstPane(kPaneChart);
    chartPane->PostMessage(WM_PANE_COMMAND, kPaneCaptionCommand, 0);
    ASSERT_TRUE(feed_.Until([this, chartPane] { return frame->MainView()->MaximisedPane() == chartPane; }));
    EXPECT_EQ(CFenbiView::kPanelMode, view_->GetViewMode());
}

// Follows the stored setting through three steps: the view's own button leaves it unset (-1),
// unfolding from the toolbar writes 1, and folding from the toolbar writes 0.
TEST_F(TickViewPaneTest, TheCollapseButtonFoldsTheColumnAndTheSideToolbarBringsItBack)
{
    CPngButtonEx& button = view_->CollapseButton();
    ASSERT_TRUE(button.IsWindowVisible());
    CRect list = view_->GetScreen().GetChildRect(&view_->GetTickList());
    CRect place;
    button.GetWindowRect(&place);
    // Brings the button into the client coordinates that the list's rectangle already uses, so the
    // two can be compared.
    view_->GetScreen().ScreenToClient(&place);
    // Centred in the header with integer division: a header of 24 and a button of 15 would put it
    // 4 pixels below the list's top.
    EXPECT_EQ(list.top + (CFenBiWnd::kHeaderHeight - place.Height()) / 2, place.top) << "in the list's header";
    EXPECT_LE(place.right, list.right);
    // The chevron stands out from the button's face.
    const QImage face = pxr9::gui::GrabWindow(button);
    const COLORREF background = button.m_crBk;
    int chevron = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const COLORREF pixel = pxr9::ui::testing::PixelAt(face, x, y);
            // Only the red channel is compared, in either direction: against a background red of
            // 40, a pixel of 121 counts and one of 120 does not.
            chevron += std::abs(GetRValue(pixel) - GetRValue(background)) > 80 ? 1 : 0;
        }
    }
    EXPECT_GT(chevron, 10);

    auto* chartPane = FirstPane(kPaneChart);
    const int chartWidth = chartPane->m_rcNode.Width();
    pxr9::ui::testing::Click(button, 5, 5);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_LE(tickPane_->m_rcNode.Width(), 1);
    EXPECT_TRUE(view_->IsCollapsed());
    EXPECT_FALSE(view_->GetScreen().IsWindowVisible());
    // Allows 20 pixels of slack: a chart of 800 beside a list of 250 would have to grow beyond
    // 1030.
    EXPECT_GT(chartPane->m_rcNode.Width(), chartWidth + CMainView::kTickListWidth - 20) << "the chart takes its room";
    // The last argument is the default, so -1 means that no value is stored, which is distinct
    // from a stored 0 or 1.
    EXPECT_EQ(-1, ReadUserSettingInt(L"MainGrid", L"FenbiViewShow", -1)) << "the view's own button keeps nothing";

    ProgramChartTools().ToggleSidePane(charts::SideColumn::TickList);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CMainView::kTickListWidth, tickPane_->m_rcNode.Width());
    EXPECT_EQ(chartWidth, chartPane->m_rcNode.Width());
    EXPECT_FALSE(view_->IsCollapsed());
    EXPECT_TRUE(view_->GetScreen().IsWindowVisible());
    EXPECT_TRUE(button.IsWindowVisible());
    EXPECT_EQ(1, ReadUserSettingInt(L"MainGrid", L"FenbiViewShow", -1));

    // The toolbar folds it too and keeps that for the next start.
    ProgramChartTools().ToggleSidePane(charts::SideColumn::TickList);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_LE(tickPane_->m_rcNode.Width(), 1);
    EXPECT_TRUE(view_->IsCollapsed());
    EXPECT_EQ(0, ReadUserSettingInt(L"MainGrid", L"FenbiViewShow", -1));
}

TEST_F(TickViewPaneTest, KeysTypedIntoThePanelsLotsEditReachItAfterTheClickThatActivatesThePane)
{
    // Another pane is made active first; otherwise the check after the click could pass without
    // the click doing anything.
    IBusinessWnd::SetActiveWnd(FirstPane(kPaneChart));
    CTradeEdit2& lots = view_->GetTradePanel().LotsEdit();
    lots.EnableWindow(TRUE); // as the one- and double-click trade modes leave it
    QWidget* box = lots.GetWidget();
    ASSERT_NE(nullptr, box);
    box->window()->activateWindow();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 5));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(tickPane_, IBusinessWnd::GetActiveWnd()) << "the click activates the tick-list pane";
    // The keys go to whichever widget holds the focus, not to the edit directly, so a click that
    // left the focus elsewhere shows up as wrong text below.
    ASSERT_NE(nullptr, QApplication::focusWidget());
    // Real presses, to whatever has the keyboard now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selected the old text, so this replaces it. Left then puts the caret before the 5,
    // Backspace removes the 2 to leave "0.5", and typing 7 gives "0.75".
    QTest::keyClicks(QApplication::focusWidget(), "0.25");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    pxr9::gui::MessagePump::ProcessPending();
    CString typed;
    lots.GetWindowText(typed);
    EXPECT_EQ(CString(L"0.75"), typed) << "digits, Left and Backspace all went to the edit";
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
    // The chart page has a list of its own, so its ticks are waited for separately from those of
    // the tick-list pane.
    EXPECT_TRUE(feed_.Until([chart] { return chart->GetFullTickList().Ticks().nReturned > 20; }));
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("ticklist").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(pxr9::gui::GrabWindow(*frame).save(folder + "/main-view-chart-fulltick.png"));
    // Sent, not posted: the call returns after the key has been handled, so the checks below need
    // no wait.
    chartPane->SendMessage(WM_KEYDOWN, 27, 1); // Esc, as the frame forwards it
    EXPECT_FALSE(chart->IsFullTickListShown());
    EXPECT_EQ(0, chartPane->GetChartMode());
}

} // namespace
} // namespace pxr9::app
