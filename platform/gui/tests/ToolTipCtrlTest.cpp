/*
 * Checks when a tooltip appears, where, with which text and when it goes, using a clock that the
 * tests move by hand. Mouse messages are mostly relayed to the tip as a host would do it; one test
 * instead lets the tip watch a window itself. Time passes only through Wait, which advances the
 * clock and then processes messages, so delays can be checked to the millisecond without real
 * waiting. The tests share a host with two tools, of which the second has the longer text.
 */
#include "platform/gui/ToolTipCtrl.h"

#include "platform/core/Clock.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr int kInitial = 400;
// Both rectangles are in the host's client coordinates. Between and below them no tool lies, which
// a test uses with the point (80, 80).
const CRect kCloseButton(10, 10, 60, 40);
const CRect kPriceLine(100, 10, 200, 40);

struct ToolTipTest : ::testing::Test
{
    // Members are destroyed in reverse order, so the clock also outlives the windows.
    pxr9::core::ManualClock clock; // before the windows: their timers read it
    RecordingWnd host;
    CToolTipCtrl tip;

    void SetUp() override
    {
        host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
        // TTS_ALWAYSTIP shows tips whether or not the host is the active window, so the tests
        // don't depend on activation.
        ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
        tip.SetDelayTime(TTDT_INITIAL, kInitial);
        tip.AddTool(&host, L"Close all", &kCloseButton, 1);
        tip.AddTool(&host, L"Average price of the open positions", &kPriceLine, 2);
        MessagePump::ProcessPending();
    }
    // The host's PreTranslateMessage would relay these.
    void Relay(UINT message, CPoint client)
    {
        // A MSG carries the point twice: in client coordinates in lParam and in screen coordinates
        // in pt. With the host at (100, 100), the client point (20, 20) becomes (120, 120).
        POINT screen = client;
        host.ClientToScreen(&screen);
        MSG msg{host.m_hWnd, message, 0, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)),
                0,           screen};
        tip.RelayEvent(&msg);
    }
    // Advancing the clock only makes timers due; processing the messages afterwards lets them act.
    void Wait(int milliseconds)
    {
        clock.Advance(milliseconds);
        MessagePump::ProcessPending();
    }
    [[nodiscard]] CRect TipRect() const
    {
        CRect rect;
        tip.GetWindowRect(&rect);
        return rect;
    }
    // Needs an active tip. The failed assertion leaves only this helper, not the test that called
    // it.
    void ShowCloseTip()
    {
        Relay(WM_MOUSEMOVE, CPoint(20, 20));
        Wait(kInitial);
        ASSERT_TRUE(tip.IsWindowVisible());
    }
};

TEST_F(ToolTipTest, ShowsBelowTheCursorOnceTheMouseHasRestedOnATool)
{
    Relay(WM_MOUSEMOVE, CPoint(20, 20));
    // One millisecond short, twice: 399 + 399 = 798 ms pass in all, yet the move in between
    // restarted the wait. One more millisecond after the second rest completes the 400.
    Wait(kInitial - 1);
    Relay(WM_MOUSEMOVE, CPoint(21, 20));
    Wait(kInitial - 1);
    EXPECT_FALSE(tip.IsWindowVisible()) << "each move starts the wait again";
    Wait(1);
    ASSERT_TRUE(tip.IsWindowVisible());
    // The host's origin plus the last mouse point (21, 20), and 20 pixels further down to clear
    // the cursor.
    EXPECT_EQ(TipRect().TopLeft(), CPoint(100 + 21, 100 + 20 + 20));

    Relay(WM_MOUSEMOVE, CPoint(80, 80));
    Wait(kInitial);
    EXPECT_FALSE(tip.IsWindowVisible()) << "no tool there";
}

TEST_F(ToolTipTest, HidesOnAButtonPressAndAfterTheAutomaticPopDelay)
{
    ShowCloseTip();
    Relay(WM_LBUTTONDOWN, CPoint(20, 20));
    EXPECT_FALSE(tip.IsWindowVisible());

    ShowCloseTip();
    Relay(WM_MOUSEMOVE, CPoint(22, 22));
    // The delay is read from the control, so the check holds for whatever default it has. Waiting
    // to one millisecond before the end and then one more pins the exact moment.
    Wait(tip.GetDelayTime(TTDT_AUTOPOP) - 1);
    EXPECT_TRUE(tip.IsWindowVisible()) << "moving on the same tool keeps it";
    Wait(1);
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ToolTipTest, AnotherToolShowsAfterTheShorterReshowDelay)
{
    ShowCloseTip();
    const int shortWidth = TipRect().Width();
    // (150, 20) lies in the second tool. Leaving the first hides its tip at once, and the next
    // needs only the reshow delay.
    Relay(WM_MOUSEMOVE, CPoint(150, 20));
    EXPECT_FALSE(tip.IsWindowVisible());
    Wait(tip.GetDelayTime(TTDT_RESHOW));
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_GT(TipRect().Width(), shortWidth) << "the other tool's longer text";
}

TEST_F(ToolTipTest, DelaysFollowTheAutomaticSetting)
{
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), kInitial);
    // Without a kind, the value sets the three delays together: the initial one as given, the pop
    // delay ten times it and the reshow delay a fifth, so 1000 gives 1000, 10000 and 200.
    tip.SetDelayTime(1000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 1000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 200);
    tip.SetDelayTime(TTDT_AUTOPOP, 65534);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 65534);
    tip.SetDelayTime(TTDT_INITIAL, -1);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 500) << "-1 restores the default";
}

TEST_F(ToolTipTest, UpdatedTextShowsAtOnceAndLongTextWrapsAtTheMaximumWidth)
{
    ShowCloseTip();
    const CRect before = TipRect();
    tip.UpdateTipText(L"Close every open position of this account at the market price", &host, 1);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_GT(TipRect().Width(), before.Width());
    CString text;
    tip.GetText(text, &host, 1);
    EXPECT_EQ(text, L"Close every open position of this account at the market price");

    // The answer is the previous maximum, and -1 means there was no limit.
    EXPECT_EQ(tip.SetMaxTipWidth(120), -1);
    tip.Update();
    EXPECT_LE(TipRect().Width(), 120);
    EXPECT_GT(TipRect().Height(), before.Height() * 2) << "wrapped onto several lines";
}

TEST_F(ToolTipTest, PaintsRichTextInItsColours)
{
    tip.SetTipBkColor(RGB(255, 255, 225));
    tip.SetTipTextColor(RGB(200, 0, 0));
    tip.UpdateTipText(L"<b>XAUUSD</b><br>1850.25", &host, 1);
    ShowCloseTip();
    const QImage picture = pxr9::gui::GrabWindow(tip);
    ASSERT_FALSE(picture.isNull());
    // Near the top edge, above the text, the pixel must be the exact background colour.
    EXPECT_EQ(picture.pixel(picture.width() / 2, 1), qRgb(255, 255, 225));
    int reddish = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Counts pixels close to the text colour rather than equal to it, because smoothed
            // glyph edges blend with the background.
            reddish += qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 10);
    const int twoLines = TipRect().Height();
    // The tip is still showing, so the one-line text must shrink it at once.
    tip.UpdateTipText(L"XAUUSD", &host, 1);
    EXPECT_LT(TipRect().Height(), twoLines) << "<br> broke the line";
}

TEST_F(ToolTipTest, AnInactiveTipShowsNothing)
{
    tip.Activate(FALSE);
    Relay(WM_MOUSEMOVE, CPoint(20, 20));
    Wait(kInitial);
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.SendMessage(TTM_ACTIVATE, TRUE); // how a host switches it by message
    ShowCloseTip();
}

TEST_F(ToolTipTest, ToolsByMessageAndWatchedWindowsNeedNoRelaying)
{
    RecordingWnd grid;
    grid.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 180), &host, 1370);
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    // TTF_IDISHWND makes uId a window handle, so the tool is the whole grid window rather than a
    // rectangle. TTF_SUBCLASS lets the tip watch that window's mouse input itself, so this test
    // calls no Relay.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = host.m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(grid.m_hWnd);
    wchar_t text[] = L"Close mode: all";
    info.lpszText = text;
    EXPECT_TRUE(tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(tip.GetToolCount(), 3);

    SendMouse(grid.GetWidget(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(grid.Count(WM_MOUSEMOVE), 1u) << "the window still gets its input";
    Wait(kInitial);
    EXPECT_TRUE(tip.IsWindowVisible());

    wchar_t other[] = L"Close mode: profitable";
    info.lpszText = other;
    // The tool is found by hwnd and uId, so the same record serves to add, update and delete it.
    tip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    CString shown;
    tip.GetText(shown, &host, reinterpret_cast<UINT_PTR>(grid.m_hWnd));
    EXPECT_EQ(shown, L"Close mode: profitable");
    tip.SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(tip.IsWindowVisible()) << "the removed tool's tip goes";
    EXPECT_EQ(tip.GetToolCount(), 2);
    // Another move over the grid would start a new wait if the window were still watched.
    SendMouse(grid.GetWidget(), QEvent::MouseMove, QPoint(51, 40), Qt::NoButton, Qt::NoButton);
    Wait(kInitial);
    EXPECT_FALSE(tip.IsWindowVisible()) << "the watch ended with the tool";
}

} // namespace
