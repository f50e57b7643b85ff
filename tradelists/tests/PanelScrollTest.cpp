// The positions panel's lists go back to their first row and column whenever the panel is laid
// out anew (a tab clicked, a new size, the summaries shown or hidden), not when a row changes.

#include "tradelists/tests/PanelBookScene.h"

#include "platform/gui/MessagePump.h"

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

class PanelScroll : public testing::PanelBookScene
{
protected:
    PanelScroll() : PanelBookScene(10, 4) {}

    // The grid scrolled to its last row and its last column, as the trader's scroll bars leave it.
    static void ScrollAway(WgtDll::CGridCtrl2& grid)
    {
        grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        grid.SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
        ASSERT_GT(grid.GetScrollPos32(SB_VERT), 0) << "the list is longer than the panel";
    }
    // The positions list scrolled away both ways (its columns are wider than the panel).
    void ScrollPositionsAway()
    {
        ScrollAway(Panel().PositionsGrid());
        ASSERT_GT(Panel().PositionsGrid().GetScrollPos32(SB_HORZ), 0) << "the list is wider than the panel";
    }
    static bool AtOrigin(WgtDll::CGridCtrl2& grid)
    {
        return grid.GetScrollPos32(SB_VERT) == 0 && grid.GetScrollPos32(SB_HORZ) == 0;
    }
    void Click(CPoint point)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        Panel().SendMessage(WM_MOUSEMOVE, 0, at);
        Panel().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Panel().SendMessage(WM_LBUTTONUP, 0, at);
        gui::MessagePump::ProcessPending();
    }
    void ClickTab(int tab) { Click(Panel().CurrentLayout().tabs[static_cast<std::size_t>(tab)].CenterPoint()); }
};

TEST_F(PanelScroll, ATabClickBringsEveryListBackToItsFirstRowAndColumn)
{
    ScrollPositionsAway();
    ScrollAway(Panel().OrdersGrid());
    ClickTab(CDlgIndent::kOrdersTab);
    ASSERT_EQ(CDlgIndent::kOrdersTab, Panel().CurrentTab());
    EXPECT_TRUE(AtOrigin(Panel().OrdersGrid())) << "the tab shown";
    EXPECT_TRUE(AtOrigin(Panel().PositionsGrid())) << "the tab left";
}

TEST_F(PanelScroll, ANewSizeBringsTheListBackToItsFirstRowAndColumn)
{
    ScrollPositionsAway();
    Panel().SetWindowPos(nullptr, 0, 0, 1250, 380, SWP_NOZORDER | SWP_NOMOVE);
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(AtOrigin(Panel().PositionsGrid()));
}

TEST_F(PanelScroll, ShowingOrHidingTheSummariesBringsTheListBack)
{
    const bool expanded = Panel().IsExpanded();
    ScrollPositionsAway();
    Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0); // what the expand button's click sends
    gui::MessagePump::ProcessPending();
    ASSERT_NE(expanded, Panel().IsExpanded()) << "the expand button was not pressed";
    EXPECT_TRUE(AtOrigin(Panel().PositionsGrid()));
}

// A row comes and quotes move the figures: the panel is laid out again, but the trader's place in
// the list stays.
TEST_F(PanelScroll, RowChangesAndQuotesLeaveTheListWhereTheTraderScrolledIt)
{
    WgtDll::CGridCtrl2& grid = Panel().PositionsGrid();
    ScrollPositionsAway();
    const int vertical = grid.GetScrollPos32(SB_VERT);
    Quote(0.5);
    // A new position: its row comes, the tab captions and the layout follow.
    auto added = std::make_shared<TradePositionRow>(*rows.front());
    added->row.id.Set(L"999");
    CTradeData::GetInstance()->Book().AddPositionRow(added);
    Session().InsertChiCangList(added->row);
    gui::MessagePump::ProcessPending();
    ASSERT_EQ(static_cast<int>(rows.size()) + 2, grid.GetRowCount());
    EXPECT_EQ(vertical, grid.GetScrollPos32(SB_VERT));
    EXPECT_GT(grid.GetScrollPos32(SB_HORZ), 0);
}

} // namespace
} // namespace pxr9::tradelists
