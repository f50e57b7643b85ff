/*
 * Drives CListBox both through its own calls and through mouse events sent to the Qt viewport
 * behind it. The fixture's parent window records the messages it receives, and the click tests
 * filter that record by control id to see which notification codes a list sent. A click is aimed
 * by asking the list for a row's rectangle first, so those tests depend on the row geometry as
 * well. Sorting, searching, item data, multiple selection and hit testing are checked by return
 * values and read-back.
 */
#include "platform/gui/ListBox.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

struct ListBoxTest : ::testing::Test
{
    // A fixture member outlives the list boxes, which are locals of the test bodies, so the parent
    // is still there when they are destroyed.
    RecordingWnd parent;
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, L"lists", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
    // WM_COMMAND packs the control id in the low word of wParam and the notification code in the
    // high word. Several lists can therefore share one parent, as ids 71 and 72 do below.
    [[nodiscard]] std::vector<UINT> CommandCodes(int id) const
    {
        std::vector<UINT> codes;
        for (const auto& item : parent.Of(WM_COMMAND)) {
            if (LOWORD(item.wParam) == id) {
                codes.push_back(HIWORD(item.wParam));
            }
        }
        return codes;
    }
};

// Presses and releases the left button on a row, as a user's click does.
void ClickRow(CListBox& list, int row, QEvent::Type press = QEvent::MouseButtonPress)
{
    CRect rect;
    list.GetItemRect(row, &rect);
    // A Qt item view takes its mouse events on the viewport, not on the outer widget; sent to the
    // list widget itself they would not hit a row.
    QWidget* viewport = qobject_cast<QListWidget*>(list.GetWidget())->viewport();
    const QPoint point(rect.CenterPoint().x, rect.CenterPoint().y);
    SendMouse(viewport, press, point, Qt::LeftButton, Qt::LeftButton);
    // Qt's held buttons describe the state after the event, so the release passes NoButton while
    // the press passes LeftButton.
    SendMouse(viewport, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

TEST_F(ListBoxTest, ReportsOnlyTheUsersSelectionAndOnlyWithNotifyStyle)
{
    CListBox notifying;
    CListBox silent;
    ASSERT_TRUE(notifying.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 200), &parent, 71));
    ASSERT_TRUE(silent.Create(WS_CHILD | WS_VISIBLE, CRect(200, 0, 350, 200), &parent, 72));
    for (CListBox* list : {&notifying, &silent}) {
        for (const wchar_t* text : {L"M1", L"M5", L"H1"}) {
            list->AddString(text);
        }
        // Row 1 is selected by code first, so the later click on row 2 is a real change of
        // selection in both lists.
        list->SetCurSel(1);
        EXPECT_EQ(list->GetCurSel(), 1);
    }
    EXPECT_TRUE(CommandCodes(71).empty()) << "SetCurSel is silent";

    ClickRow(notifying, 2);
    ClickRow(silent, 2);
    EXPECT_EQ(notifying.GetCurSel(), 2);
    EXPECT_EQ(silent.GetCurSel(), 2);
    EXPECT_EQ(CommandCodes(71), std::vector<UINT>{LBN_SELCHANGE});
    EXPECT_TRUE(CommandCodes(72).empty());

    ClickRow(notifying, 2, QEvent::MouseButtonDblClick);
    // Just the last code is compared, which leaves open whether another LBN_SELCHANGE comes before
    // the double-click.
    EXPECT_EQ(CommandCodes(71).back(), LBN_DBLCLK);
}

// A click on the row selected already is reported too, as a window list box does: its parent reads
// where the click fell.
TEST_F(ListBoxTest, ReportsEveryClickOnARowAlsoWhenTheSelectionStays)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 200), &parent, 73));
    for (const wchar_t* text : {L"M1", L"M5", L"H1"}) {
        list.AddString(text);
    }
    ClickRow(list, 1);
    ClickRow(list, 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(CommandCodes(73), (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, SortsSearchesWithWrapAndKeepsItemData)
{
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(0, 0, 150, 200), &parent, 73);
    // Each result is the row where the string landed. The order ignores case: dj30 goes before
    // XAUUSD, then HK50 between them. By character code, the lower-case dj30 would have come after
    // XAUUSD.
    EXPECT_EQ(list.AddString(L"XAUUSD"), 0);
    EXPECT_EQ(list.AddString(L"dj30"), 0);
    EXPECT_EQ(list.AddString(L"HK50"), 1);
    list.SetItemData(2, 930);
    CString text;
    list.GetText(2, text);
    EXPECT_EQ(text, L"XAUUSD");
    EXPECT_EQ(list.GetItemData(2), 930u);
    EXPECT_EQ(list.GetTextLen(1), 4);

    // The search starts after the given row, so -1 starts at the top. FindString matches a prefix
    // without regard to case; FindStringExact needs the whole text, which is why XAU fails below.
    EXPECT_EQ(list.FindString(-1, L"hk"), 1);
    EXPECT_EQ(list.FindString(1, L"DJ"), 0) << "the search wraps round to the top";
    EXPECT_EQ(list.FindStringExact(-1, L"xauusd"), 2);
    EXPECT_EQ(list.FindStringExact(-1, L"XAU"), LB_ERR);
    EXPECT_EQ(list.SelectString(-1, L"x"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);

    // The result is the number of rows left, 3 - 1 = 2. XAUUSD moves from row 2 to row 1 and must
    // bring its 930 along.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.DeleteString(5), LB_ERR);
    EXPECT_EQ(list.GetItemData(1), 930u) << "item data moves with its row";
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

TEST_F(ListBoxTest, ExtendedSelectionKeepsEveryChosenRow)
{
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, CRect(0, 0, 150, 200), &parent, 74);
    for (int i = 0; i < 4; ++i) {
        list.AddString(L"row");
    }
    list.SetSel(0);
    list.SetSel(2);
    EXPECT_EQ(list.GetSelCount(), 2);
    int rows[4] = {};
    // The result is the number of indices written to the buffer, at most the 4 it has room for.
    ASSERT_EQ(list.GetSelItems(4, rows), 2);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 2);
    EXPECT_EQ(list.GetSel(1), 0);
    EXPECT_EQ(list.GetSel(2), 1);
    // Index -1 addresses the whole list, so this clears both selected rows in one call.
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0);

    CListBox single;
    single.Create(WS_CHILD | WS_VISIBLE, CRect(200, 0, 350, 200), &parent, 75);
    single.AddString(L"row");
    EXPECT_EQ(single.SetSel(0), LB_ERR) << "SetSel is for lists with several selected rows";
    EXPECT_EQ(single.GetSelCount(), LB_ERR);
}

TEST_F(ListBoxTest, FindsTheRowUnderAPoint)
{
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 200), &parent, 76);
    list.AddString(L"first");
    list.AddString(L"second");
    CRect second;
    ASSERT_EQ(list.GetItemRect(1, &second), 0);
    // Starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(second.CenterPoint(), outside), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(list.ItemFromPoint(CPoint(10, 190), outside), 1u) << "below the rows: the nearest row";
    EXPECT_TRUE(outside);
    EXPECT_EQ(list.GetItemRect(7, &second), LB_ERR);
}

} // namespace
