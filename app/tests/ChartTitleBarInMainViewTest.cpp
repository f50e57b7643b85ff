// The chart page's title bar in the program's main view: its link button takes the page into and
// out of the main view's linked pages and shows whether it is linked, its collapse buttons fold
// the main view's side columns, its right-blank-space button reaches every chart page through
// the side toolbar, and its period button is as wide as its English caption needs.

#include "app/AppMessages.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/WorkspaceMessages.h"

#include "charts/kline/KLineView.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "platform/gui/Menu.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/WindowTextCheck.h"

#include <cstring>
#include <list>

namespace pxr9::app {
namespace {

using pxr9::ui::testing::Click;
using pxr9::widgets::CTitleWnd;

class ChartTitleBarInMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        ASSERT_FALSE(ChartPanes().empty());
    }

    static CKLineView& PageOf(CContentPane& pane) { return *dynamic_cast<CKLineView*>(pane.Content()->Window()); }
    [[nodiscard]] bool InLinkedMap(CContentPane& pane) const
    {
        return frame->MainView()->Layout().LinkedPanes().contains(pane.GetSafeHwnd());
    }

    // One of the bar's edge actions (37 left collapse, 38 right collapse, 25 link): its button when
    // the bar is wide enough to show it, else the overflow menu's item for it.
    static void RunEdgeAction(CTitleWnd& title, CPngButtonEx& button, int action)
    {
        // The overflow button's click comes back to the bar as a posted notice: the menu's answer
        // stands until it has been handled.
        const UINT item = action == 25 ? 26U : static_cast<UINT>(action + 1);
        const pxr9::gui::ScopedPopupMenuPresenter menu([item](const pxr9::gui::PopupMenuRequest&) { return item; });
        Click(button.IsWindowVisible() ? button : title.OverflowButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
    }

    ProgramPaneContents contents_;
};

TEST_F(ChartTitleBarInMainViewTest, TheLinkButtonTakesThePageIntoAndOutOfTheLinkedPagesAndShowsIt)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = PageOf(pane);
    CTitleWnd& title = page.GetTitleWnd();
    // The default page starts linked: the pane is in the main view's map and the button is checked.
    ASSERT_EQ(1, pane.m_bLinkage);
    ASSERT_TRUE(InLinkedMap(pane));
    EXPECT_TRUE(title.LinkButton().m_bCheckState);

    for (const bool linked : {false, true}) {
        RunEdgeAction(title, title.LinkButton(), 25);
        EXPECT_EQ(linked ? 1 : 0, pane.m_bLinkage);
        EXPECT_EQ(linked, InLinkedMap(pane));
        EXPECT_EQ(linked, page.IsPageLinked());
        EXPECT_EQ(linked ? TRUE : FALSE, title.LinkButton().m_bCheckState);
        EXPECT_EQ(linked, CUserUsageHabit::GetInstance()->GetChartBool(pane.GetChartNumber(), L"Linkage", !linked))
            << "the choice is kept for the page's chart number";
        // The saved page keeps the flag in its header.
        const std::vector<std::uint8_t> state = pane.SaveLayout();
        ASSERT_GE(state.size(), sizeof(PaneStateHeader));
        PaneStateHeader header{};
        std::memcpy(&header, state.data(), sizeof(header));
        EXPECT_EQ(linked ? 1 : 0, header.linkage);
    }
}

TEST_F(ChartTitleBarInMainViewTest, AProductChosenOnALinkedPageReachesTheOtherLinkedPagesOnly)
{
    frame->MainView()->ApplyChartMode(1); // two charts
    pxr9::gui::MessagePump::ProcessPending();
    const std::vector<CContentPane*> panes = ChartPanes();
    ASSERT_EQ(2U, panes.size());
    CKLineView& first = PageOf(*panes[0]);
    CKLineView& second = PageOf(*panes[1]);
    ASSERT_TRUE(first.IsPageLinked());
    ASSERT_TRUE(second.IsPageLinked());
    const int code = first.GetCodeId() + 1;

    first.ShowChosenSymbol(code);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(code, first.GetCodeId());
    EXPECT_EQ(code, second.GetCodeId()) << "a linked page follows";

    // Unlinked, the second page keeps its code when the first changes, and changes only itself.
    RunEdgeAction(second.GetTitleWnd(), second.GetTitleWnd().LinkButton(), 25);
    ASSERT_FALSE(second.IsPageLinked());
    first.ShowChosenSymbol(code + 1);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(code + 1, first.GetCodeId());
    EXPECT_EQ(code, second.GetCodeId());
    second.ShowChosenSymbol(code + 2);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(code + 1, first.GetCodeId());
    EXPECT_EQ(code + 2, second.GetCodeId());
}

TEST_F(ChartTitleBarInMainViewTest, TheCollapseButtonsFoldTheSideColumnsAndBack)
{
    IBusinessWnd* board = FirstPane(kPaneQuoteBoard);
    ASSERT_NE(nullptr, board);
    const int width = board->m_rcNode.Width();
    ASSERT_GT(width, 100);
    CContentPane& pane = *ChartPanes().front();
    CTitleWnd& title = PageOf(pane).GetTitleWnd();
    const int chartWidth = pane.m_rcNode.Width();

    RunEdgeAction(title, title.LeftCollapseButton(), 37);
    EXPECT_LE(board->m_rcNode.Width(), 1);
    EXPECT_GT(pane.m_rcNode.Width(), chartWidth + width - 20) << "the chart takes the board's room";
    EXPECT_EQ(0, ReadUserSettingInt(L"MainGrid", L"ReportViewShow", -1));

    // The right button folds the tick-list column the same way, and brings it back.
    IBusinessWnd* ticks = FirstPane(kPaneTickList);
    ASSERT_NE(nullptr, ticks);
    const int tickWidth = ticks->m_rcNode.Width();
    RunEdgeAction(title, title.RightCollapseButton(), 38);
    EXPECT_LE(board->m_rcNode.Width(), 1);
    EXPECT_LE(ticks->m_rcNode.Width(), 1);
    EXPECT_EQ(0, ReadUserSettingInt(L"MainGrid", L"FenbiViewShow", -1));
    RunEdgeAction(title, title.RightCollapseButton(), 38);
    EXPECT_EQ(tickWidth, ticks->m_rcNode.Width());
    EXPECT_EQ(1, ReadUserSettingInt(L"MainGrid", L"FenbiViewShow", -1));

    RunEdgeAction(title, title.LeftCollapseButton(), 37);
    EXPECT_EQ(width, board->m_rcNode.Width());
    EXPECT_EQ(chartWidth, pane.m_rcNode.Width());
    EXPECT_EQ(1, ReadUserSettingInt(L"MainGrid", L"ReportViewShow", -1));

    // With a pane maximised the button only restores it.
    frame->MainView()->SendMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestMaximise, reinterpret_cast<LPARAM>(&pane));
    ASSERT_EQ(&pane, frame->MainView()->MaximisedPane());
    RunEdgeAction(title, title.LeftCollapseButton(), 37);
    EXPECT_EQ(nullptr, frame->MainView()->MaximisedPane());
    EXPECT_EQ(width, board->m_rcNode.Width());
}

TEST_F(ChartTitleBarInMainViewTest, TheRightBlankSpaceButtonTurnsTheSpaceOffOnEveryChartPage)
{
    frame->MainView()->ApplyChartMode(1);
    pxr9::gui::MessagePump::ProcessPending();
    const std::vector<CContentPane*> panes = ChartPanes();
    ASSERT_EQ(2U, panes.size());
    for (CContentPane* pane : panes)
        ASSERT_EQ(CKLineWnd::kDefaultRightSpace, PageOf(*pane).GetKLineWnd().GetRightSpace());
    CKLineView& page = PageOf(*panes.back());
    auto* button = page.GetTitleWnd().FindRowButton(36);
    ASSERT_NE(nullptr, button);

    // The first press turns the toolbar's switch off on every chart page, the one pressed on and
    // the other alike (the pages hold no bars, so the space cannot open again here).
    if (page.GetScreen().GetChildRect(button).Width() > 0) {
        const CPoint point = page.GetScreen().ChildToClient(button, 4, 4);
        Click(page.GetScreen(), point.x, point.y);
    } else {
        page.GetTitleWnd().OnButtonClick(36); // what a press on the row button runs
    }
    pxr9::gui::MessagePump::ProcessPending();
    for (CContentPane* pane : panes)
        EXPECT_EQ(0, PageOf(*pane).GetKLineWnd().GetRightSpace());
}

TEST_F(ChartTitleBarInMainViewTest, ThePeriodButtonShowsEveryEnglishPeriodWholeAndMovesTheButtonsAfterIt)
{
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    Command(ID_LANGUAGE_FIRST + 2);
    CKLineView& page = PageOf(*ChartPanes().front());
    CTitleWnd& title = page.GetTitleWnd();
    const auto placeOf = [](CPngButtonEx& button) {
        CRect rect;
        button.GetWindowRect(&rect);
        return rect;
    };
    const CRect usual = placeOf(title.PeriodButton());
    struct Case
    {
        UINT command;
        const wchar_t* caption;
    };
    // The longest English periods, and the day the button's usual width holds.
    for (const Case& item : {Case{32898, L"Monthly"}, Case{32897, L"Weekly"}, Case{32888, L"30Min"},
                             Case{50245, L"4 hours"}, Case{32896, L"Daily"}}) {
        SCOPED_TRACE(CString(item.caption).ToUtf8());
        ASSERT_TRUE(page.OnChartCommand(item.command));
        pxr9::gui::MessagePump::ProcessPending();
        CString caption;
        title.PeriodButton().GetWindowText(caption);
        EXPECT_EQ(CString(item.caption), caption);
        const auto report = pxr9::ui::testing::CheckTexts(title.PeriodButton(), pxr9::ui::testing::TextScript::Latin);
        EXPECT_EQ(std::vector<std::string>{CString(item.caption).ToUtf8()}, report.texts);
        EXPECT_TRUE(report.faults.empty()) << pxr9::ui::testing::Describe(report.faults);
        // The period button keeps its left edge and its usual width at least; the line-style
        // button starts after it.
        const CRect period = placeOf(title.PeriodButton());
        EXPECT_EQ(usual.left, period.left);
        EXPECT_GE(period.Width(), usual.Width());
        EXPECT_LT(period.right, placeOf(title.LineStyleButton()).left);
    }
    // The day fits the usual width: the buttons stand where they always stood.
    EXPECT_EQ(usual, placeOf(title.PeriodButton()));
}

} // namespace
} // namespace pxr9::app
