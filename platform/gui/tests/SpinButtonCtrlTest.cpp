/*
 * Checks the spin button through clicks on its arrows, its member functions and its UDM messages.
 * Each click first asks the parent through UDN_DELTAPOS, where SpinOwner records the step and may
 * alter or refuse it; the position then changes within the range and WM_VSCROLL reports it. With a
 * buddy edit attached, the position is shown there as text and read back from it before the next
 * step.
 */
#include "platform/gui/SpinButtonCtrl.h"

#include "platform/gui/Edit.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/SpinArrows.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <optional>

namespace {

using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr UINT kSpinId = 100;

// Sees each step before it happens; may change it or refuse it.
class SpinOwner : public RecordingWnd
{
public:
    std::vector<std::pair<int, int>> steps; // (iPos, iDelta) as asked
    std::optional<int> replaceDelta;
    bool refuse = false;

    SpinOwner()
    {
        MapNotify(UDN_DELTAPOS, kSpinId, [this](NMHDR* header, LRESULT* result) {
            auto* record = reinterpret_cast<NMUPDOWN*>(header);
            // Recorded before iDelta is replaced, so steps holds what the control proposed, not
            // what the owner made of it.
            steps.emplace_back(record->iPos, record->iDelta);
            if (replaceDelta) {
                record->iDelta = *replaceDelta;
            }
            *result = refuse ? TRUE : FALSE;
        });
    }
};

struct SpinButtonCtrlTest : ::testing::Test
{
    SpinOwner owner;
    CSpinButtonCtrl spin;
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"spin", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
    // Call this before Press, which needs the control's widget. The id has to be kSpinId, since
    // the owner listens for UDN_DELTAPOS from that id alone.
    void Make(DWORD style)
    {
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(100, 10, 116, 40), &owner, kSpinId));
    }
    // Presses the up (+1) or down (-1) arrow with the mouse.
    void Press(int direction)
    {
        auto* arrows = static_cast<pxr9::gui::detail::SpinArrows*>(spin.GetWidget());
        QToolButton* button = direction > 0 ? arrows->Increase() : arrows->Decrease();
        const QPoint centre = button->rect().center();
        SendMouse(button, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        SendMouse(button, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(SpinButtonCtrlTest, TheDefaultRangeRunsDownwardsSoUpLowersThePosition)
{
    Make(0);
    int lower = 0;
    int upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    spin.SetPos(50);
    // Up moves towards the upper end of the range. That end is 0 here, below the lower end of 100,
    // so the step is -1 and 50 becomes 49.
    Press(+1);
    EXPECT_EQ(owner.steps, (std::vector<std::pair<int, int>>{{50, -1}}));
    EXPECT_EQ(spin.GetPos(), 49);
}

TEST_F(SpinButtonCtrlTest, EachStepIsAskedForThenReportedAsAScrollMessage)
{
    Make(0);
    spin.SetRange32(0, 10);
    spin.SetPos32(9);
    Press(+1);
    // The second press is still asked for at position 10, with a delta of 1, although the range
    // ends there; only the resulting position is held back.
    Press(+1);
    EXPECT_EQ(owner.steps, (std::vector<std::pair<int, int>>{{9, 1}, {10, 1}}));
    EXPECT_EQ(spin.GetPos32(), 10) << "held at the end of the range";
    ASSERT_EQ(owner.Count(WM_VSCROLL), 2u);
    // The high word is the position after the step, 10, not the 9 it started from.
    EXPECT_EQ(owner.Of(WM_VSCROLL)[0].wParam, MAKEWPARAM(SB_THUMBPOSITION, 10));
    EXPECT_EQ(owner.Of(WM_VSCROLL)[0].lParam, reinterpret_cast<LPARAM>(spin.m_hWnd));

    // The control proposes +1 from 10 and the owner turns it into -4, which gives 6.
    owner.replaceDelta = -4;
    Press(+1);
    EXPECT_EQ(spin.GetPos32(), 6) << "the parent's step counts";
    owner.refuse = true;
    // The replacement of -4 is still set, so this also shows that a refusal wins over a changed
    // step.
    Press(-1);
    EXPECT_EQ(spin.GetPos32(), 6);
    EXPECT_EQ(owner.Count(WM_VSCROLL), 4u) << "reported even when refused";
}

TEST_F(SpinButtonCtrlTest, WrapRunsRoundTheRange)
{
    Make(UDS_WRAP);
    spin.SetRange(1, 3);
    spin.SetPos(3);
    // One step past 3 comes round to 1, and one step back from 1 returns to 3.
    Press(+1);
    EXPECT_EQ(spin.GetPos(), 1);
    Press(-1);
    EXPECT_EQ(spin.GetPos(), 3);
}

TEST_F(SpinButtonCtrlTest, TheBuddyShowsThePositionAndIsReadBack)
{
    Make(UDS_SETBUDDYINT);
    CEdit buddy;
    buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 40), &owner, 101);
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    spin.SetRange32(0, 5000);
    spin.SetPos32(1234);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, L"1,234");

    // The spin was last set to 1234, so 2,001 can only come from parsing the edit's text,
    // separator included.
    buddy.SetWindowText(L"2,000");
    Press(+1);
    buddy.GetWindowText(text);
    EXPECT_EQ(text, L"2,001") << "the step starts from what the buddy shows";
    // Starts as TRUE so that the check below fails if the call leaves it untouched.
    BOOL error = TRUE;
    EXPECT_EQ(spin.GetPos32(&error), 2001);
    EXPECT_FALSE(error);

    buddy.SetWindowText(L"9999");
    // The text 9999 lies above the range, so the end of the range comes back together with the
    // error flag.
    EXPECT_EQ(spin.GetPos32(&error), 5000);
    EXPECT_TRUE(error) << "a buddy value outside the range is an error";
}

TEST_F(SpinButtonCtrlTest, TheUpDownMessagesWorkWithoutTheMemberFunctions)
{
    Make(UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    CEdit buddy;
    buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 40), &owner, 101);
    spin.SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HWND>(spin.SendMessage(UDM_GETBUDDY)), buddy.m_hWnd);
    spin.SendMessage(UDM_SETRANGE32, 0, 20000);
    // UDM_SETPOS carries the position in the low word, so the value has to fit in 16 bits.
    spin.SendMessage(UDM_SETPOS, 0, MAKELPARAM(12345, 0));
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, L"12345");
    int lower = -1;
    int upper = -1;
    spin.SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 20000);
    // UDM_GETPOS uses the high word for an error flag, so only the low word is compared with the
    // position.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(spin.SendMessage(UDM_GETPOS))), 12345);
}

} // namespace
