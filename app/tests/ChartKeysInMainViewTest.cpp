// The keys the main window hands the active chart pane reach the chart page's charts: Enter on the
// K-line chart shows the intraday chart, Enter there goes on to the next chart.

#include "app/HotKeyDispatch.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "platform/gui/DialogWindows.h"
#include "quotes/DlgKeyAngel.h"
#include "quotes/ReportView.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"
#include "marketdata/KLinePeriod.h"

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

// The shown keyboard wizard; null when none is shown.
CDLGKeyAngel* ShownKeyWizard()
{
    for (const HWND window : CollectDialogWindows()) {
        if (auto* wizard = dynamic_cast<CDLGKeyAngel*>(CWnd::FromHandle(window)); wizard && wizard->IsWindowVisible())
            return wizard;
    }
    return nullptr;
}

TEST_F(ChartKeysInMainViewTest, TheKeyboardWizardOpensOverAChartPageAndTheQuoteBoardsOwnOverTheBoard)
{
    CConfig::GetInstance()->LoadHotKeys(); // the default list: "6+ENTER" among them
    IBusinessWnd::SetActiveWnd(ChartPanes().front());
    const HotKeyTargets onChart = frame->GetHotKeyTargets();
    ASSERT_TRUE(onChart.openKeyWizard);
    onChart.openKeyWizard(L'6');
    pxr9::gui::MessagePump::ProcessPending();
    CDLGKeyAngel* wizard = ShownKeyWizard();
    ASSERT_NE(nullptr, wizard);
    CString text;
    wizard->GetWizard().GetEdit().GetWindowText(text);
    EXPECT_EQ(CString(L"6"), text);
    EXPECT_GT(wizard->GetWizard().GetList().GetItemCount(), 0) << "the hot keys that start with 6";

    // Over the quote board the key opens the board's own wizard, which locates the symbol there.
    wizard->ShowWindow(SW_HIDE);
    IBusinessWnd::SetActiveWnd(FirstPane(kPaneQuoteBoard));
    CReportView* board = ActiveQuoteBoard();
    ASSERT_NE(nullptr, board);
    const HotKeyTargets onBoard = frame->GetHotKeyTargets();
    ASSERT_TRUE(onBoard.openKeyWizard);
    onBoard.openKeyWizard(L'X');
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_NE(nullptr, board->GetKeyWizard());
    EXPECT_EQ(board->GetKeyWizard(), ShownKeyWizard());
    board->GetKeyWizard()->GetWizard().GetEdit().GetWindowText(text);
    EXPECT_EQ(CString(L"X"), text);
    // A key typed before the wizard took the keyboard goes on its text.
    onBoard.openKeyWizard(L'A');
    EXPECT_EQ(CString(L"XA"), board->GetKeyWizard()->GetWizard().GetText());
    IBusinessWnd::SetActiveWnd(nullptr);
}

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
    // The key itself, which reaches the pane while it has the keyboard beside the frame's
    // forwarded copy, is not handed to the page a second time.
    pane.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 0) << "a key the pane took itself acted on the page again";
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

TEST_F(ChartKeysInMainViewTest, EscOnAPageWithoutAPreviousChartGoesBackFromThePaneAndMaximisesNothing)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    ASSERT_EQ(page.GetChartMode(), 0);
    const std::size_t charts = ChartPanes().size();

    QTest::keyClick(page.GetScreen().GetWidget(), Qt::Key_Escape);
    pxr9::gui::MessagePump::ProcessPending();
    pxr9::gui::MessagePump::ProcessPending(); // the pane hands the page's request on to the view
    EXPECT_EQ(frame->MainView()->Layout().m_pMaximised, nullptr) << "no pane is maximised";
    EXPECT_EQ(ChartPanes().size(), charts - 1) << "the pane left the chart page for the page before it";
    EXPECT_NE(FirstPane(kPaneQuoteBoard), nullptr);
}

TEST_F(ChartKeysInMainViewTest, APeriodHotKeyOnTheIntradayChartShowsTheKLineInThatPeriodAndEscGoesBack)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    IBusinessWnd::SetActiveWnd(&pane);
    page.OnChartCommand(kline::kCmdIntradayChart);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(page.GetChartMode(), 1);

    constexpr int kFourHourKey = 9; // the hot key list's fourth-hour period
    DispatchHotKey(kFourHourKey, frame->GetHotKeyTargets());
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 0) << "the K-line chart is shown";
    EXPECT_EQ(page.GetKLineWnd().GetKLineType(), KLINE_4HOUR);

    // Esc on the K-line chart goes back to the chart shown before; the pane stays.
    QTest::keyClick(page.GetScreen().GetWidget(), Qt::Key_Escape);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page.GetChartMode(), 1) << "back to the intraday chart";
    EXPECT_EQ(ChartPanes().front(), &pane);
    IBusinessWnd::SetActiveWnd(nullptr);
}

TEST_F(ChartKeysInMainViewTest, APeriodChosenOnTheChartPageRepaintsTheToolbar)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    CWnd& toolbar = frame->Toolbar();
    const struct
    {
        UINT command;
        int period;
    } periods[] = {{50245, KLINE_4HOUR}, {32897, KLINE_WEEK}, {32891, KLINE_1MIN}};
    for (const auto& p : periods) {
        toolbar.UpdateWindow();
        ASSERT_FALSE(toolbar.GetUpdateRect(nullptr));
        page.SendMessage(WM_COMMAND, p.command, 0);
        EXPECT_EQ(page.GetKLineWnd().GetKLineType(), p.period);
        // The toolbar shows no selected button of its own: it is painted again, background and all.
        EXPECT_TRUE(toolbar.GetUpdateRect(nullptr)) << p.command;
    }
}

// The scale hot keys (linear, percent, log, reversed) are the K-line chart's: on the intraday and
// the tick chart they leave the hidden K-line's scale as it is; on the K-line chart they set it.
TEST_F(ChartKeysInMainViewTest, TheScaleHotKeysActOnTheKLineChartOnly)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = *dynamic_cast<CKLineView*>(pane.Content()->Window());
    const pxr9::kline::KLineGeometry& geometry = page.GetKLineWnd().Geometry();
    const UINT scaleKeys[] = {kline::kCmdPercentScale, kline::kCmdLogScale, kline::kCmdReverseScale,
                              kline::kCmdLinearScale};
    for (const UINT chart : {kline::kCmdIntradayChart, kline::kCmdTickChart}) {
        page.OnChartCommand(chart);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_NE(page.GetChartMode(), 0) << chart;
        const int type = geometry.coordinateType;
        const int reversed = geometry.reversed;
        for (const UINT key : scaleKeys) {
            page.SendMessage(WM_COMMAND, key, 0);
            EXPECT_EQ(geometry.coordinateType, type) << "chart " << chart << ", key " << key;
            EXPECT_EQ(geometry.reversed, reversed) << "chart " << chart << ", key " << key;
        }
    }

    page.OnChartCommand(kline::kCmdKLineChart);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(page.GetChartMode(), 0);
    const int reversed = geometry.reversed;
    page.SendMessage(WM_COMMAND, kline::kCmdLogScale, 0);
    EXPECT_EQ(geometry.coordinateType, pxr9::kline::kCoordinateLog);
    page.SendMessage(WM_COMMAND, kline::kCmdReverseScale, 0);
    EXPECT_NE(geometry.reversed, reversed);
    page.SendMessage(WM_COMMAND, kline::kCmdReverseScale, 0);
    page.SendMessage(WM_COMMAND, kline::kCmdLinearScale, 0);
    EXPECT_EQ(geometry.coordinateType, pxr9::kline::kCoordinateLinear);
}

} // namespace
} // namespace pxr9::app
