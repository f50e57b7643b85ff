// The toolbar: rows that end at wrapped buttons, the pressed state that TB_PRESSBUTTON sets by
// command id and a click leaves alone, clicks that reach the owner as commands, the tips.

#include "platform/gui/ToolBar.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

// The order decides the rows the tests expect: 699 to 701, then 702, 703 and 719, then 729 alone.
// 728 must stay out of the list, as the tests use it as an id without a button.
constexpr std::array<UINT, 7> kIds{699, 700, 701, 702, 703, 719, 729};
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kPressed = RGB(0, 90, 200);

// Builds a seven-button bar on a recording host and offers helpers that find, click and sample a
// button by its command id.
class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 400), nullptr, 0);
        ASSERT_TRUE(bar.Create(&host, WS_VISIBLE, 59392));
        bar.SetButtons(kIds.data(), static_cast<int>(kIds.size()));
        // Three buttons a row.
        for (int index = 2; index < bar.GetCount(); index += 3) {
            // The wrap bit is added to the style the button already has. With seven buttons the
            // loop reaches the indices 2 and 5, which are 701 and 719.
            bar.SetButtonStyle(index, bar.GetButtonStyle(index) | TBBS_WRAPPED);
        }
        bar.SetColors(kFace, RGB(220, 230, 240), kPressed, RGB(0, 0, 0));
        // Measured after the wrapping, because the rows decide the size: three buttons of 23 by
        // three rows of 22 give 69 by 66.
        const CSize size = bar.CalcSize();
        bar.MoveWindow(0, 0, size.cx, size.cy);
    }
    CRect Item(UINT id) const
    {
        CRect rect;
        bar.GetItemRect(bar.CommandToIndex(id), &rect);
        return rect;
    }
    // Takes separate points for press and release so that a test can let go over another button.
    // Pending messages are processed before it returns, so the outcome can be checked at once.
    void Click(CPoint down, CPoint up)
    {
        SendMouse(bar.GetWidget(), QEvent::MouseButtonPress, QPoint(down.x, down.y), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
        SendMouse(bar.GetWidget(), QEvent::MouseButtonRelease, QPoint(up.x, up.y), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
        MessagePump::ProcessPending();
    }
    [[nodiscard]] QColor CornerOf(UINT id) const
    {
        // Grabs a new picture on each call, so the colour is that of the button's present state.
        const QImage picture = pxr9::gui::GrabWindow(bar);
        const CRect rect = Item(id);
        return picture.pixelColor(rect.left + 1, rect.top + 1);
    }

    RecordingWnd host;
    CToolBar bar;
};

TEST_F(ToolBarTest, WrappedButtonsEndTheirRows)
{
    EXPECT_EQ(Item(699), CRect(0, 0, 23, 22));
    EXPECT_EQ(Item(701), CRect(46, 0, 69, 22));
    EXPECT_EQ(Item(702), CRect(0, 22, 23, 44)) << "the button after a wrapped one starts the next row";
    EXPECT_EQ(Item(729), CRect(0, 44, 23, 66));
    EXPECT_EQ(bar.CalcSize(), CSize(69, 66));
    EXPECT_EQ(bar.CommandToIndex(728), -1);
}

TEST_F(ToolBarTest, PressButtonShowsTheButtonPressedUntilReleased)
{
    // COLORREF packs its channels into one number while QColor takes them separately, hence the
    // split.
    const QColor face(GetRValue(kFace), GetGValue(kFace), GetBValue(kFace));
    const QColor pressed(GetRValue(kPressed), GetGValue(kPressed), GetBValue(kPressed));
    EXPECT_EQ(CornerOf(719), face);
    EXPECT_TRUE(bar.SendMessage(TB_PRESSBUTTON, 719, TRUE));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONPRESSED, 719, 0));
    // Asking for 729 as well shows that the press reached only the button with the given id, not
    // its neighbour in the list.
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONPRESSED, 729, 0));
    EXPECT_EQ(CornerOf(719), pressed);
    EXPECT_EQ(CornerOf(729), face);

    const CPoint inside = Item(719).CenterPoint();
    Click(inside, inside);
    EXPECT_TRUE(bar.IsButtonPressed(719)) << "a click leaves the pressed state to TB_PRESSBUTTON";

    EXPECT_TRUE(bar.SendMessage(TB_PRESSBUTTON, 719, FALSE));
    EXPECT_FALSE(bar.IsButtonPressed(719));
    // The click left the mouse on the button. The leave message ends that before the corner is
    // compared with the plain face colour.
    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(CornerOf(719), face);
    EXPECT_FALSE(bar.SendMessage(TB_PRESSBUTTON, 728, TRUE)) << "no button has that id";
}

TEST_F(ToolBarTest, AClickReachesTheOwnerAsTheButtonsCommand)
{
    Click(Item(702).CenterPoint(), Item(702).CenterPoint());
    Click(Item(703).CenterPoint(), Item(699).CenterPoint()); // released over another button
    // The last row covers y 44 to 66 but its button ends at x 23, so (60, 60) hits no button. Of
    // these three clicks only the first becomes a command, the 702 checked below.
    Click(CPoint(60, 60), CPoint(60, 60));                   // beside the last row's only button
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    // From here commands go to the new owner instead of the host, so the host's count stays at one
    // while 729 arrives here.
    bar.SetOwner(&owner);
    Click(Item(729).CenterPoint(), Item(729).CenterPoint());
    const auto commands = host.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 702u);
    ASSERT_EQ(owner.Count(WM_COMMAND), 1u);
    EXPECT_EQ(owner.Of(WM_COMMAND)[0].wParam, 729u);
}

TEST_F(ToolBarTest, TipsComeFromTheTipSource)
{
    // An empty text means no tip. 700 is a button of the bar and 728 is not, so 7 - 1 = 6 tools
    // remain.
    bar.SetTipSource([](UINT id) {
        return id == 728 || id == 700 ? CString() : CString(L"tool ") + CString(std::to_wstring(id).c_str());
    });
    EXPECT_EQ(bar.GetToolTips().GetToolCount(), 6) << "no tip for a button without a text";
    CString text;
    bar.GetToolTips().GetText(text, &bar, 719);
    EXPECT_EQ(text, CString(L"tool 719"));
    // A new source replaces the earlier texts, and 700 now has one too, which brings the count to
    // 7.
    bar.SetTipSource([](UINT) { return CString(L"again"); });
    bar.GetToolTips().GetText(text, &bar, 719);
    EXPECT_EQ(text, CString(L"again"));
    EXPECT_EQ(bar.GetToolTips().GetToolCount(), 7);
}

} // namespace
