/*
 * Drives a tab control through its own calls and through mouse events sent to the Qt tab bar
 * inside it, then checks the selection, the stored items and the notifications its parent
 * receives. The tests start with three tabs, the first one selected. The owner's handlers read the
 * selection back while a notification is running, which shows whether the change has already
 * happened at that moment.
 */
#include "platform/gui/TabCtrl.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QTabBar>

namespace {

using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr UINT kTabsId = 80;

// Answers TCN_SELCHANGING with the veto flag and notes the selection it saw then.
class TabOwner : public RecordingWnd
{
public:
    CTabCtrl tabs;
    bool veto = false;
    // -2 is neither a tab index nor the -1 that SetCurSel answers on failure, so a handler that
    // never ran stands out.
    int selectionWhileChanging = -2;
    int selectionWhenChanged = -2;

    TabOwner()
    {
        MapNotify(TCN_SELCHANGING, kTabsId, [this](NMHDR*, LRESULT* result) {
            selectionWhileChanging = tabs.GetCurSel();
            *result = veto ? TRUE : FALSE;
        });
        MapNotify(TCN_SELCHANGE, kTabsId, [this](NMHDR*, LRESULT*) { selectionWhenChanged = tabs.GetCurSel(); });
    }
};

struct TabCtrlTest : ::testing::Test
{
    TabOwner owner;
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        ASSERT_TRUE(owner.tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner, kTabsId));
        for (const wchar_t* title : {L"Positions", L"Orders", L"History"}) {
            // The current count as index appends, so the titles get the indices 0, 1 and 2.
            owner.tabs.InsertItem(owner.tabs.GetItemCount(), title);
        }
        pxr9::gui::MessagePump::ProcessPending();
    }
    void ClickTab(int index)
    {
        CRect rect;
        ASSERT_TRUE(owner.tabs.GetItemRect(index, &rect));
        // The centre is in the control's coordinates and goes to the bar unchanged, which holds
        // only while both share their origin.
        const QPoint point(rect.CenterPoint().x, rect.CenterPoint().y);
        QWidget* bar = owner.tabs.GetWidget()->findChild<QTabBar*>(); // at the control's top-left corner
        SendMouse(bar, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        SendMouse(bar, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(TabCtrlTest, AClickAsksFirstThenReportsTheNewTab)
{
    EXPECT_EQ(owner.tabs.GetCurSel(), 0) << "the first tab starts selected";
    ClickTab(2);
    EXPECT_EQ(owner.notifyCodes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(owner.selectionWhileChanging, 0) << "still the old tab while asking";
    EXPECT_EQ(owner.selectionWhenChanged, 2);
    EXPECT_EQ(owner.tabs.GetCurSel(), 2);
}

TEST_F(TabCtrlTest, ARefusedChangeKeepsTheTab)
{
    owner.veto = true;
    ClickTab(1);
    EXPECT_EQ(owner.notifyCodes, std::vector<UINT>{TCN_SELCHANGING});
    EXPECT_EQ(owner.tabs.GetCurSel(), 0);
}

TEST_F(TabCtrlTest, SetCurSelIsSilentAndAnswersThePreviousTab)
{
    EXPECT_EQ(owner.tabs.SetCurSel(1), 0);
    EXPECT_EQ(owner.tabs.GetCurSel(), 1);
    // With three tabs, index 9 is out of range and answers -1. Neither this call nor the valid one
    // notifies the owner.
    EXPECT_EQ(owner.tabs.SetCurSel(9), -1);
    EXPECT_TRUE(owner.notifyCodes.empty());
}

TEST_F(TabCtrlTest, ItemsKeepTextAndParameter)
{
    wchar_t caption[] = L"Deals";
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, caption, 0, -1, 4711};
    EXPECT_EQ(owner.tabs.InsertItem(1, &item), 1);
    EXPECT_EQ(owner.tabs.GetItemCount(), 4);
    wchar_t buffer[16] = {};
    // For reading, the 16 is the capacity of the buffer; the insertion above passes 0 there
    // because its text ends at the terminating zero.
    TCITEM read{TCIF_TEXT | TCIF_PARAM, 0, 0, buffer, 16, 0, 0};
    ASSERT_TRUE(owner.tabs.GetItem(1, &read));
    EXPECT_STREQ(buffer, L"Deals");
    EXPECT_EQ(read.lParam, 4711);
    EXPECT_TRUE(owner.tabs.DeleteItem(1));
    EXPECT_FALSE(owner.tabs.DeleteItem(7));
    EXPECT_EQ(owner.tabs.GetItemCount(), 3);
}

TEST_F(TabCtrlTest, AdjustRectIsItsOwnInverse)
{
    CRect window(0, 0, 400, 300);
    CRect display = window;
    owner.tabs.AdjustRect(FALSE, &display);
    CRect first;
    owner.tabs.GetItemRect(0, &first);
    EXPECT_GE(display.top, first.bottom) << "the pages go below the tabs";
    EXPECT_TRUE(window.PtInRect(display.TopLeft()));
    // FALSE turned the window rectangle into the page area; TRUE goes the other way and must give
    // back exactly 0, 0, 400, 300.
    owner.tabs.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, window);
}

} // namespace
