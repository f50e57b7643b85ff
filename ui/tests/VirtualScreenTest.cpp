/*
 * Drives a CVirtualScreen host with synthetic window messages and checks what its controls are
 * told and what the screen then shows. The fixture puts a 300 by 200 host with layers 0 to 2 into
 * a frame; the tests add controls, send messages or mark areas dirty, and paint. Results are read
 * back from the calls a control recorded, from a grab of the window or from a layer's bits. Layer
 * -1 stands for the window itself, which carries the overlay. While a button is held, painting
 * goes through PaintNow, since Paint would also deliver queued messages.
 */
#include "ui/VirtualScreen.h"
#include "ui/VirtualButton.h"
#include "ui/VirtualSplitterWnd.h"

#include "platform/core/Clock.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/ScrollBar.h"
#include "testsupport/WindowTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::TopLevelFrame;

// Fills itself on layer 0 and records what the host tells it.
class RecordingControl : public CVirtualWnd
{
public:
    explicit RecordingControl(COLORREF colour = RGB(0, 0, 0), BOOL canFocus = TRUE)
        : m_colour(colour), m_canFocus(canFocus)
    {
    }

    // The size given here and in OnSize is what OnPaint fills, so both must store it or the fill
    // would miss part of the control.
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override
    {
        screen = pScreen;
        size = CSize(width, height);
    }
    void OnSize(int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        // Counted before the layer is looked at, so a pass that draws nothing still counts, the
        // overlay pass as layer -1 included.
        ++paints[layerId];
        if (layerId == 0) {
            pDC->FillSolidRect(0, 0, size.cx, size.cy, m_colour);
        }
    }
    // The constructor's canFocus decides this answer, and its default of TRUE lets a click give
    // the control the focus.
    BOOL CanFocus() override { return m_canFocus; }
    void OnMouseEnter() override { events.push_back("enter"); }
    void OnMouseLeave() override { events.push_back("leave"); }
    void OnMouseMove(int x, int y) override { events.push_back("move " + Point(x, y)); }
    void OnLButtonDown(int x, int y) override { events.push_back("ldown " + Point(x, y)); }
    void OnLButtonUp(int x, int y) override { events.push_back("lup " + Point(x, y)); }
    void OnRButtonDown(int x, int y) override { events.push_back("rdown " + Point(x, y)); }
    void OnRButtonUp(int x, int y) override { events.push_back("rup " + Point(x, y)); }
    void OnLButtonDblClk(int x, int y) override { events.push_back("dblclk " + Point(x, y)); }
    void OnChar(UINT character) override { events.push_back("char " + std::to_string(character)); }
    void OnTimer(UINT timerId) override { timers.push_back(timerId); }
    void OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam is left out of the record, so a test can check only the message number and
        // wParam.
        events.push_back("user " + std::to_string(message) + " " + std::to_string(wParam));
    }
    void OnScroll(UINT scrollBarId, int position) override
    {
        events.push_back("scroll " + std::to_string(scrollBarId) + " " + std::to_string(position));
    }

    CVirtualScreen* screen = nullptr;
    CSize size;
    std::vector<std::string> events;
    std::vector<UINT> timers;
    // Reading a missing layer with [] adds it with a count of 0, so a test that must prove a layer
    // was never painted may also use count().
    std::map<int, int> paints;

private:
    // Gives the form the expected strings use: 70 and 70 become "70,70".
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    COLORREF m_colour;
    BOOL m_canFocus;
};

class VirtualScreenTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may rely on a live
    // host.
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 200)));
        ASSERT_TRUE(host.CreateHost(CRect(0, 0, 300, 200), &frame, 100));
        // The layers exist before a control is added. On a host without them, adding a control
        // marks nothing for painting, as HostWithoutLayersInvalidatesNothing shows.
        for (int layer = 0; layer < 3; ++layer) {
            host.CreateLayer(layer);
        }
    }

    void Paint()
    {
        // UpdateWindow paints at once; the pump then delivers whatever is queued, which can
        // include a mouse leave and so end a held press.
        host.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Paints without delivering queued messages: while a synthetic press is held, a queued leave
    // notification (the real cursor is elsewhere) would end it.
    QImage PaintNow()
    {
        host.UpdateWindow();
        return pxr9::gui::GrabWindow(host);
    }

    // Declared before the host so that it is destroyed after it: the child window goes while its
    // parent still exists. The controls are locals of the test bodies and are gone before either.
    TopLevelFrame frame;
    CVirtualScreen host;
};

TEST_F(VirtualScreenTest, FirstAddedSiblingPaintsOnTopAndIsHitFirst)
{
    RecordingControl first(RGB(255, 0, 0));
    RecordingControl second(RGB(0, 0, 255));
    // The two overlap from (60, 60) to (110, 110), so (80, 80) lies in both and (140, 140) in the
    // second alone.
    host.AddChild(&first, nullptr, TRUE, CRect(10, 10, 110, 110));
    host.AddChild(&second, nullptr, TRUE, CRect(60, 60, 160, 160));
    Paint();
    const QImage picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 80, 80), RGB(255, 0, 0)); // overlap: the first added is on top
    EXPECT_EQ(PixelAt(picture, 140, 140), RGB(0, 0, 255));

    // The move goes first, so the enter is recorded ahead of the press. Host point 80 less the
    // control's origin of 10 gives the 70 in the expected events.
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(80, 80));
    host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(80, 80));
    EXPECT_EQ(first.events, (std::vector<std::string>{"enter", "move 70,70", "ldown 70,70"}));
    EXPECT_TRUE(second.events.empty());
}

// A control that paints one text of its own at a place of its coordinates.
class CaptionedControl final : public CVirtualWnd, public pxr9::gui::IPaintedCaption
{
public:
    // The box is in the control's own coordinates and is neither moved nor clipped here; both are
    // left to the host's listing.
    CaptionedControl(const wchar_t* text, const CRect& box) : m_caption{text, nullptr, box} {}
    // Draws nothing, so the listed texts can come only from GetPaintedCaption and not from the
    // drawing.
    void OnPaint(int, CDC*) override {}
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override { return m_caption; }

private:
    pxr9::gui::PaintedCaption m_caption;
};

TEST_F(VirtualScreenTest, TheTextsOfShownControlsAreListedWhereTheyShowClippedToTheirControls)
{
    RecordingControl parent;
    CaptionedControl inside(L"inside", CRect(0, 0, 40, 20));
    // The box ends at 130 but the control is only 80 wide, so the text reaches past the control's
    // right edge.
    CaptionedControl overhanging(L"overhanging", CRect(30, 0, 130, 20));
    CaptionedControl hidden(L"hidden", CRect(0, 0, 40, 20));
    host.AddChild(&parent, nullptr, TRUE, CRect(20, 30, 220, 180));
    host.AddChild(&inside, &parent, TRUE, CRect(10, 10, 60, 60));
    host.AddChild(&overhanging, &parent, TRUE, CRect(100, 100, 180, 140));
    // Added with FALSE, so it is not shown and its text must be missing from the list.
    host.AddChild(&hidden, &parent, FALSE, CRect(0, 0, 50, 50));
    // Keyed by text, so the order in which the host lists the controls does not matter; two equal
    // texts would fall into one entry.
    std::map<std::wstring, CRect> boxes;
    for (const pxr9::gui::PaintedCaption& text : host.GetPaintedTexts())
        boxes[text.text.GetString()] = text.box;
    // The inside control starts at 20 + 10 = 30 and 30 + 10 = 40, and its 40 by 20 box ends at
    // (70, 60). The overhanging one starts at (120, 130), so its text runs from 150 to 250 and is
    // cut at the control's right edge, 120 + 80 = 200.
    const std::map<std::wstring, CRect> expected{{L"inside", CRect(30, 40, 70, 60)},
                                                 {L"overhanging", CRect(150, 130, 200, 150)}};
    EXPECT_EQ(boxes, expected);
}

TEST_F(VirtualScreenTest, ChildrenReceiveMouseInTheirOwnCoordinates)
{
    RecordingControl parent;
    RecordingControl child;
    host.AddChild(&parent, nullptr, TRUE, CRect(20, 30, 220, 180));
    host.AddChild(&child, &parent, TRUE, CRect(10, 10, 60, 60));
    // A child's rectangle is relative to its parent, so its origin in the host is the sum: 20 + 10
    // and 30 + 10. ClientToChild takes that sum away again, which turns (35, 45) into (5, 5).
    EXPECT_EQ(host.GetNodeOrigin(&child), CPoint(30, 40));
    EXPECT_EQ(host.ClientToChild(&child, 35, 45), CPoint(5, 5));

    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(35, 45));
    Click(host, 35, 45);
    EXPECT_EQ(child.events, (std::vector<std::string>{"enter", "move 5,5", "ldown 5,5", "lup 5,5"}));
    // The focus matters for the WM_CHAR below: a character carries no point, and it arrives at the
    // control that was clicked.
    EXPECT_EQ(host.GetFocusChild(), &child);
    host.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MouseMessage(36, 46));
    EXPECT_EQ(child.events.back(), "dblclk 6,6");
    host.SendMessage(WM_CHAR, 'a', 0);
    EXPECT_EQ(child.events.back(), "char 97");
}

TEST_F(VirtualScreenTest, LosingTheMouseDuringADragReleasesAtMinusOne)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 100, 100));
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(50, 50));
    host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(50, 50));
    // The button is still down when the mouse leaves, so no real release will follow. The control
    // gets one at (-1, -1), a point outside it, and only then the leave, so it can end its drag
    // without acting on the release.
    host.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(control.events, (std::vector<std::string>{"enter", "move 50,50", "ldown 50,50", "lup -1,-1", "leave"}));
    EXPECT_EQ(host.GetPressedChild(), nullptr);
}

TEST_F(VirtualScreenTest, RightClickBeforeAnyMoveIsNotDispatched)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 100, 100));
    // No move came before, so the control has not been entered, and neither the press nor the
    // release reaches it although the point lies inside it.
    host.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MouseMessage(10, 10));
    host.SendMessage(WM_RBUTTONUP, 0, MouseMessage(10, 10));
    EXPECT_TRUE(control.events.empty());
}

TEST_F(VirtualScreenTest, HidingAPressedControlDropsItSilently)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 100, 100));
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(10, 10));
    host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(10, 10));
    // Emptied after the press, so that the last check also catches a release or a leave sent by
    // the hiding itself.
    control.events.clear();
    // Unlike a mouse leave during a drag, hiding sends no release at (-1, -1). Pressed, focus and
    // hover control must all be cleared here, or the WM_LBUTTONUP below would still find the
    // hidden control.
    host.ShowChild(&control, FALSE);
    EXPECT_EQ(host.GetPressedChild(), nullptr);
    EXPECT_EQ(host.GetFocusChild(), nullptr);
    EXPECT_EQ(host.GetHoverChild(), nullptr);
    host.SendMessage(WM_LBUTTONUP, 0, MouseMessage(10, 10));
    EXPECT_TRUE(control.events.empty());
}

TEST_F(VirtualScreenTest, InvalidatingALayerRepaintsItAndTheLayersAbove)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 100, 100));
    Paint();
    // The first paint has counted passes already; without this the counts of 1 below would not
    // stand for the second paint alone.
    control.paints.clear();
    // Called without a rectangle, it marks the control's whole area on layer 1.
    host.InvalidateChild(1, &control);
    Paint();
    // count() and not [], since [] would add an entry for layer 0 and hide the difference between
    // no pass and a count of zero.
    EXPECT_EQ(control.paints.count(0), 0u);
    EXPECT_EQ(control.paints[1], 1);
    EXPECT_EQ(control.paints[2], 1);
    EXPECT_EQ(control.paints[-1], 1); // the overlay pass runs on every paint
    EXPECT_EQ(host.IsRectDirty(1, CRect(0, 0, 10, 10)), TRUE) << "no dirty rectangles left: wholly dirty";
}

TEST_F(VirtualScreenTest, OnlyControlsMeetingADirtyRectangleRepaint)
{
    RecordingControl left(RGB(10, 10, 10));
    RecordingControl right(RGB(20, 20, 20));
    host.AddChild(&left, nullptr, TRUE, CRect(0, 0, 100, 100));
    host.AddChild(&right, nullptr, TRUE, CRect(150, 0, 250, 100));
    Paint();
    left.paints.clear();
    right.paints.clear();
    // Given in the control's own coordinates. In the host it is (155, 5) to (165, 15); taken as
    // host coordinates it would lie inside the left control, and the checks below would come out
    // the other way round.
    const CRect part(5, 5, 15, 15);
    host.InvalidateChild(0, &right, &part);
    EXPECT_TRUE(host.IsChildDirty(0, &right));
    EXPECT_FALSE(host.IsChildDirty(0, &left));
    Paint();
    EXPECT_EQ(left.paints[0], 0);
    EXPECT_EQ(right.paints[0], 1);
}

TEST_F(VirtualScreenTest, ChildDcHandOutsAreCounted)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(40, 50, 140, 150));
    CDC* first = host.GetChildDC(0, &control);
    ASSERT_NE(first, nullptr);
    // The viewport origin is moved to the control's place, so drawing at (0, 0) on this DC lands
    // at (40, 50) of the layer.
    EXPECT_EQ(first->GetViewportOrg(), CPoint(40, 50));
    CDC* second = host.GetChildDC(0, &control);
    // Both calls give the same DC, so the host counts hand-outs: every GetChildDC needs its own
    // ReleaseChildDC, and the origin goes back to (0, 0) with the last one.
    EXPECT_EQ(first, second);
    host.ReleaseChildDC(0, second);
    EXPECT_EQ(first->GetViewportOrg(), CPoint(40, 50)) << "one hand-out is still out";
    host.ReleaseChildDC(0, first);
    EXPECT_EQ(first->GetViewportOrg(), CPoint(0, 0));

    tagVIRTUALLAYERINFO info;
    host.GetLayerInfo(0, info);
    EXPECT_NE(info.bits, nullptr);
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 200);
    // Layer 7 was never created. The structure still holds layer 0's values from the call above,
    // so null and 0 show that a failed look-up clears it.
    host.GetLayerInfo(7, info);
    EXPECT_EQ(info.bits, nullptr);
    EXPECT_EQ(info.width, 0);
}

TEST_F(VirtualScreenTest, ChildTimersReportTheControlsIdAndCanBeStopped)
{
    pxr9::core::ManualClock clock;
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 10, 10));
    // The returned id is the host's and must not be 0; the control is told its own id, 77.
    const UINT hostId = host.SetChildTimer(&control, 77, 100);
    EXPECT_NE(hostId, 0u);
    // Advancing the clock by the full period makes the timer due, and the pump then delivers it,
    // so the test does not wait in real time.
    clock.Advance(100);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(control.timers, (std::vector<UINT>{77}));

    EXPECT_TRUE(host.KillChildTimer(&control, 77));
    // Five periods pass, so a timer still running would have added to the one entry recorded
    // before.
    clock.Advance(500);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(control.timers.size(), 1u);
    // The timer is already gone, so there is nothing to stop and the answer is FALSE.
    EXPECT_FALSE(host.KillChildTimer(&control, 77));
}

TEST_F(VirtualScreenTest, RegisteredMessagesGoToTheirControl)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 10, 10));
    UINT message = WM_USER + 205;
    host.RegisterChildMessage(&control, message);
    // WM_USER is 1024, so the recorded number is 1024 + 205 = 1229.
    host.SendMessage(WM_USER + 205, 9, 0);
    // Nobody registered 204, so the message must not reach the control even though it is the only
    // one on the host.
    host.SendMessage(WM_USER + 204, 8, 0);
    EXPECT_EQ(control.events, (std::vector<std::string>{"user 1229 9"}));
}

TEST_F(VirtualScreenTest, AttachedScrollBarScrollsItsControl)
{
    RecordingControl control;
    host.AddChild(&control, nullptr, TRUE, CRect(100, 0, 200, 100));
    CScrollBar bar;
    // The bar's parent window is the host, not the control, because the control has no window of
    // its own. AddChildWindow is what ties the bar to it.
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_CHILD, CRect(0, 0, 16, 100), &host, 501));
    // The rectangle is relative to the control, whose left edge is at 100, so the bar runs from
    // 184 to 200 in the host. GetWindowRect answers in screen coordinates, hence the conversion
    // before the comparison.
    host.AddChildWindow(&control, &bar, 501, TRUE, CRect(84, 0, 100, 100));
    CRect placed;
    bar.GetWindowRect(&placed);
    host.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(184, 0, 200, 100));

    // Range 0 to 100 with a page of 10 and the position at 0; SB_BOTTOM then takes the bar to 100
    // - 10 = 90.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 0, 0};
    bar.SetScrollInfo(&info);
    host.SendMessage(WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    EXPECT_EQ(bar.GetScrollPos(), 90);
    EXPECT_EQ(control.events, (std::vector<std::string>{"scroll 501 90"}));

    // Only the control is moved, yet the bar must follow it: 0 + 84 = 84. Hiding the control below
    // hides the bar in the same way.
    host.MoveChild(&control, 0, 0, 100, 100);
    bar.GetWindowRect(&placed);
    host.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 84);
    host.ShowChild(&control, FALSE);
    EXPECT_FALSE(bar.IsWindowVisible());
}

// A background on layer 0 and a one-pixel column (a cross-hair's) on layer 2; layer 1 carries
// nothing. Says it draws on no layer it leaves alone, so the host skips layer 1.
class BackgroundAndColumn : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        // Counted for every layer asked for, so a pass on layer 1 would show up although nothing
        // is drawn there.
        ++paints[layerId];
        if (layerId == 0) {
            pDC->FillSolidRect(0, 0, size.cx, size.cy, background);
        } else if (layerId == 2) {
            pDC->FillSolidRect(column, 0, 1, size.cy, RGB(255, 255, 0));
        }
    }
    // Must agree with OnPaint: the host skips a layer answered with FALSE, so anything drawn there
    // later would be missing. Layer -1 answers TRUE although nothing is drawn on it.
    BOOL DrawsOnLayer(int layerId) const override { return layerId != 1 ? TRUE : FALSE; }

    CSize size;
    COLORREF background = RGB(20, 40, 60);
    int column = 50;
    std::map<int, int> paints;
};

// Reads one pixel from a layer's memory: 32 bits each, rows of exactly info.width pixels from the
// top down. Red is in bits 16 to 23 there but in the lowest byte of a COLORREF, so 0xC81E1E
// becomes RGB(200, 30, 30). Nothing is checked, so the layer must exist and the point must lie
// inside it.
COLORREF LayerPixel(CVirtualScreen& host, int layerId, int x, int y)
{
    tagVIRTUALLAYERINFO info;
    host.GetLayerInfo(layerId, info);
    const auto* row = static_cast<const std::uint32_t*>(info.bits) + static_cast<std::ptrdiff_t>(y) * info.width;
    const std::uint32_t pixel = row[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The layers above a change of layer 0 take it, through a layer nobody draws on, which is neither
// copied into nor painted.
TEST_F(VirtualScreenTest, AChangeUnderTheCrossHairShowsBothThroughALayerNobodyDrawsOn)
{
    BackgroundAndColumn control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 300, 200));
    Paint();
    EXPECT_EQ(control.paints[1], 0) << "nothing to paint on layer 1";

    control.background = RGB(200, 30, 30);
    // Layer 2 is not marked, yet it must take the new background and keep its column, since a
    // change spreads to the layers above.
    host.InvalidateChild(0, &control);
    Paint();
    QImage picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 10, 10), RGB(200, 30, 30));
    EXPECT_EQ(PixelAt(picture, 50, 100), RGB(255, 255, 0));

    // The cross-hair moves: only its two columns are repainted on layer 2, and the old one shows
    // the new background, which only layer 0 holds.
    const CRect oldColumn(50, 0, 51, 200);
    // The column is changed before the paint, so the old strip is repainted without it, and both
    // strips have to be marked or the old column would stay on the screen.
    control.column = 120;
    const CRect newColumn(120, 0, 121, 200);
    host.InvalidateChild(2, &control, &oldColumn);
    host.InvalidateChild(2, &control, &newColumn);
    Paint();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 50, 100), RGB(200, 30, 30));
    EXPECT_EQ(PixelAt(picture, 120, 100), RGB(255, 255, 0));
    EXPECT_EQ(control.paints[1], 0);

    // Read directly, layer 1 holds what it shows: layer 0's pixels.
    EXPECT_EQ(LayerPixel(host, 1, 10, 10), RGB(200, 30, 30));
    // The column stands at x = 120 on layer 2 only, so layer 1 shows the background at the very
    // point where layer 2 is yellow.
    EXPECT_EQ(LayerPixel(host, 1, 120, 100), RGB(200, 30, 30));
    EXPECT_EQ(LayerPixel(host, 2, 120, 100), RGB(255, 255, 0));
}

// Drawing straight on a layer outside a paint reaches the screen only where a higher layer is
// repainted, as when every layer held its own pixels: the layers above keep what they showed.
TEST_F(VirtualScreenTest, DrawingOnALowerLayerOutsideAPaintShowsOnlyWhereTheLayersAboveRepaint)
{
    struct Case
    {
        int drawnLayer;
        COLORREF inRepaintedStrip; // what the strip repainted on layer 2 then shows
    };
    const COLORREF background = RGB(20, 40, 60);
    const COLORREF drawn = RGB(0, 160, 0);
    BackgroundAndColumn control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 300, 200));
    // Layer 2 is rebuilt from layer 1. Drawing on layer 0 leaves layer 1 as it was, so the strip
    // shows the old background; drawing on layer 1 is picked up directly and shows in the strip.
    for (const Case& c : {Case{0, background}, Case{1, drawn}}) {
        SCOPED_TRACE(c.drawnLayer);
        // Repaints the background through the layers, so the green of the first round does not
        // carry over into the second.
        host.InvalidateChild(0, &control);
        Paint();

        CDC* dc = host.GetChildDC(c.drawnLayer, &control);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(0, 0, 300, 200, drawn);
        host.ReleaseChildDC(c.drawnLayer, dc);
        // x = 205 lies inside this strip, while x = 10 and the column at x = 50 lie outside it and
        // must look as they did before the drawing.
        const CRect strip(200, 0, 210, 200);
        host.InvalidateChild(2, &control, &strip);
        Paint();
        const QImage picture = pxr9::gui::GrabWindow(host);
        EXPECT_EQ(PixelAt(picture, 205, 100), c.inRepaintedStrip);
        EXPECT_EQ(PixelAt(picture, 10, 10), background) << "outside the strip nothing was repainted";
        EXPECT_EQ(PixelAt(picture, 50, 100), RGB(255, 255, 0));
    }
}

// A background on layer 0 and a tag on layer 2, which says it draws only inside the tag.
class BackgroundAndTag : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen* /*pScreen*/, int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        if (layerId == 0) {
            pDC->FillSolidRect(0, 0, size.cx, size.cy, background);
        } else if (layerId == 2) {
            pDC->FillSolidRect(&tag, RGB(250, 250, 0));
        }
    }
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 || layerId == 2 ? TRUE : FALSE; }
    // TRUE for layer 2 promises that drawing there stays inside the listed rectangles. The tag
    // must cover everything OnPaint puts on that layer, or the rest would not be shown. FALSE for
    // layer 0 sets no such limit, as its fill covers the whole control.
    BOOL GetLayerInk(int layerId, std::vector<CRect>& rects) const override
    {
        rects.push_back(tag);
        return layerId == 2 ? TRUE : FALSE;
    }

    CSize size;
    COLORREF background = RGB(20, 40, 60);
    CRect tag = CRect(100, 50, 120, 70);
};

// Layer 2 is copied up and painted only inside the ink its control declares; elsewhere the window
// shows layer 0 straight, through every later change of it, and takes it back whole when it needs
// its own picture or a layer's pixels are read.
TEST_F(VirtualScreenTest, OutsideTheInkTheWindowShowsTheLayerBelowUncopied)
{
    const COLORREF changed = RGB(200, 30, 30);
    BackgroundAndTag control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 300, 200));
    Paint();
    QImage picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 110, 60), RGB(250, 250, 0));
    EXPECT_EQ(PixelAt(picture, 10, 10), RGB(20, 40, 60));

    control.background = changed;
    host.InvalidateChild(0, &control);
    Paint();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 10, 10), changed) << "layer 0 shows outside the tag";
    EXPECT_EQ(PixelAt(picture, 110, 60), RGB(250, 250, 0));

    // The tag moves: where it was, layer 0 shows.
    const CRect oldTag = control.tag;
    control.tag = CRect(200, 120, 230, 140);
    // The declared ink now covers only the new place, so the old one has to be marked separately
    // for the tag to vanish from it.
    host.InvalidateChild(2, &control, &oldTag);
    host.InvalidateChild(2, &control, &control.tag);
    Paint();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 110, 60), changed);
    EXPECT_EQ(PixelAt(picture, 210, 130), RGB(250, 250, 0));

    // Drawing on the window's own DC takes the picture back holding what the layers showed.
    CDC* dc = host.GetChildDC(-1, &control);
    ASSERT_NE(dc, nullptr);
    // The arguments are a position and a size: the square runs from (0, 190) to (10, 200), and (5,
    // 195) is inside it.
    dc->FillSolidRect(0, 190, 10, 10, RGB(0, 160, 0));
    host.ReleaseChildDC(-1, dc);
    pxr9::gui::MessagePump::ProcessPending();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 5, 195), RGB(0, 160, 0));
    EXPECT_EQ(PixelAt(picture, 10, 10), changed);
    // The tag stood here first and has moved away, so the picture taken back must be the latest
    // one and not an earlier copy.
    EXPECT_EQ(PixelAt(picture, 110, 60), changed);
    EXPECT_EQ(PixelAt(picture, 210, 130), RGB(250, 250, 0));

    // Read directly, layer 2 holds what it shows.
    host.InvalidateChild(0, &control);
    Paint();
    // (10, 10) lies outside the ink, where layer 2 was not painted; reading the layer must still
    // give layer 0's colour there.
    EXPECT_EQ(LayerPixel(host, 2, 10, 10), changed);
    EXPECT_EQ(LayerPixel(host, 2, 210, 130), RGB(250, 250, 0));
}

// A background on layer 0 and, while it has one, a marker on the window itself (the overlay).
class BackgroundAndMarker : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen* /*pScreen*/, int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        if (layerId == 0) {
            pDC->FillSolidRect(0, 0, size.cx, size.cy, background);
        } else if (layerId == -1 && marker) {
            pDC->FillSolidRect(&kMarker, RGB(250, 250, 0));
        }
    }
    // The conditional binds more loosely than the ||, so TRUE and FALSE answer for the whole
    // expression. The answer changes with marker, and since setting marker tells the host nothing,
    // the test has to mark the area itself.
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 || (layerId == -1 && marker) ? TRUE : FALSE; }

    // Used both for drawing in the control and for marking the host's window. The two coordinate
    // systems agree only because the test places the control at (0, 0).
    static inline const CRect kMarker = CRect(100, 50, 120, 70);
    CSize size;
    COLORREF background = RGB(20, 40, 60);
    bool marker = false;
};

// Whether the window shows the top layer itself or a copy with the overlay on it, it shows what
// the layers and the overlay hold, also where nothing was repainted since it last switched. While
// it shows the top layer, the window holds no picture of its own.
TEST_F(VirtualScreenTest, AHostResizedWhileItsLayoutSettlesShowsItsLayersAtTheLastSize)
{
    const COLORREF fill = RGB(20, 120, 200);
    RecordingControl control(fill);
    // Larger than each size the host takes below, so the control covers the whole window after
    // every step.
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 400, 300));
    Paint();
    // Nothing is painted between the three sizes, so the layers must end up at the last one, 340
    // by 230, and not at one passed on the way.
    for (const CSize size : {CSize(200, 120), CSize(360, 240), CSize(340, 230)})
        host.MoveWindow(0, 0, size.cx, size.cy, FALSE);

    tagVIRTUALLAYERINFO info;
    host.GetLayerInfo(2, info);
    ASSERT_NE(info.bits, nullptr);
    EXPECT_EQ(CSize(info.width, info.height), CSize(340, 230));
    // Index 230 * 340 - 1 is the bottom-right pixel, the last one the new size needs. The mask
    // drops the top byte, which is no part of the colour.
    EXPECT_EQ(static_cast<const std::uint32_t*>(info.bits)[230 * 340 - 1] & 0xffffffu, 0u) << "a remade layer is black";
    // The remade layers hold no picture, so the control has to be marked in full before the grab
    // can show its fill.
    host.InvalidateChild(0, &control);
    const QImage picture = PaintNow();
    EXPECT_EQ(picture.size(), QSize(340, 230));
    // (335, 225) lies beyond the first size of 300 by 200, so it shows the fill only if the paint
    // used the new size.
    EXPECT_EQ(PixelAt(picture, 335, 225), fill) << "layer 0 is painted at the last size";
    EXPECT_EQ(PixelAt(picture, 5, 5), fill);
}

TEST_F(VirtualScreenTest, TheWindowShowsTheLayersAndTheOverlayWhicheverPictureItShows)
{
    const COLORREF changed = RGB(200, 30, 30);
    BackgroundAndMarker control;
    host.AddChild(&control, nullptr, TRUE, CRect(0, 0, 300, 200));
    Paint();
    EXPECT_FALSE(host.HoldsOwnPicture()) << "the window shows the top layer and frees its own picture";
    control.background = changed;
    host.InvalidateChild(0, &control);
    Paint();
    EXPECT_EQ(PixelAt(pxr9::gui::GrabWindow(host), 10, 10), changed);
    EXPECT_FALSE(host.HoldsOwnPicture());

    control.marker = true;
    // Marks the window and none of the layers: the overlay pass runs on every paint, so the marker
    // appears without a control repainting its layers.
    host.InvalidateRect(&BackgroundAndMarker::kMarker, FALSE);
    Paint();
    EXPECT_TRUE(host.HoldsOwnPicture()) << "the overlay is drawn on the window's own picture";
    QImage picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 110, 60), RGB(250, 250, 0)) << "the overlay shows";
    EXPECT_EQ(PixelAt(picture, 10, 10), changed) << "outside the overlay's repaint the layers still show";

    control.marker = false;
    // Switching the marker off draws nothing by itself; its area is marked again so that the
    // layers cover it.
    host.InvalidateRect(&BackgroundAndMarker::kMarker, FALSE);
    Paint();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 110, 60), changed) << "the overlay is gone";
    EXPECT_EQ(PixelAt(picture, 10, 10), changed);
    EXPECT_FALSE(host.HoldsOwnPicture());

    // Drawing on the window's own DC shows at once, as it did before the window showed a layer.
    CDC* dc = host.GetChildDC(-1, &control);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(200, 100, 10, 10, RGB(0, 160, 0));
    host.ReleaseChildDC(-1, dc);
    // Checked before the pump runs: fetching the DC for layer -1 has already given the window a
    // picture of its own to draw on.
    EXPECT_TRUE(host.HoldsOwnPicture());
    pxr9::gui::MessagePump::ProcessPending();
    picture = pxr9::gui::GrabWindow(host);
    EXPECT_EQ(PixelAt(picture, 205, 105), RGB(0, 160, 0));
    EXPECT_EQ(PixelAt(picture, 10, 10), changed);
}

TEST_F(VirtualScreenTest, HostWithoutLayersInvalidatesNothing)
{
    TopLevelFrame otherFrame;
    ASSERT_TRUE(otherFrame.Create(CRect(0, 0, 100, 100)));
    CVirtualScreen bare;
    ASSERT_TRUE(bare.CreateHost(CRect(0, 0, 100, 100), &otherFrame, 1));
    // Uses up the area that a new window has to paint, so that GetUpdateRect below would report
    // only what AddChild marked.
    bare.UpdateWindow();
    RecordingControl control;
    bare.AddChild(&control, nullptr, TRUE, CRect(0, 0, 50, 50));
    CRect update;
    EXPECT_FALSE(bare.GetUpdateRect(&update));
    // With no layer 0 there is nothing to be dirty. On an existing layer, an empty list of dirty
    // rectangles answers TRUE instead.
    EXPECT_FALSE(bare.IsRectDirty(0, CRect(0, 0, 10, 10)));
}

} // namespace

namespace {

TEST_F(VirtualScreenTest, SplitterDragShowsTheBarAndMovesIt)
{
    class Handler : public CVirtualSplitterWndEventHandler
    {
    public:
        void OnSplitterMoved(int splitterId) override { moved.push_back(splitterId); }
        std::vector<int> moved;
    } handler;
    RecordingControl backdrop(RGB(20, 20, 20));
    CVirtualSplitterWnd splitter;
    splitter.m_nSplitterId = 4;
    splitter.m_pHandler = &handler;
    // The limits are offsets from the bar's present place: up to 50 pixels to either side.
    splitter.m_nMinimum = -50;
    splitter.m_nMaximum = 50;
    splitter.m_crDrag = RGB(250, 250, 0);
    // Added before the backdrop, which covers the same area: the first added is on top and is hit
    // first, so the press reaches the splitter.
    host.AddChild(&splitter, nullptr, TRUE, CRect(100, 0, 106, 150));
    host.AddChild(&backdrop, nullptr, TRUE, CRect(0, 0, 300, 200));
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(102, 50));
    host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(102, 50));
    EXPECT_TRUE(splitter.IsDragging());
    EXPECT_EQ(PixelAt(PaintNow(), 103, 50), RGB(250, 250, 0));

    // To x = 80 of the splitter's own coordinates: held at the maximum offset of 50.
    host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MouseMessage(180, 50));
    // The left edge is 100 plus the held 50 less 3, half of the bar's width of 6.
    EXPECT_EQ(host.GetChildRect(&splitter), CRect(147, 0, 153, 150));
    // Both limits drop by the 50 just used, from -50 to -100 and from 50 to 0, so the bar can go
    // back all the way but no further to the right.
    EXPECT_EQ(splitter.m_nMinimum, -100);
    EXPECT_EQ(splitter.m_nMaximum, 0);
    // Losing the mouse ends the drag just as a release would. The handler has then been told once
    // for the whole drag.
    host.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(splitter.IsDragging());
    EXPECT_EQ(handler.moved, (std::vector<int>{4}));
}

TEST_F(VirtualScreenTest, ButtonPressIsTheClickAndShowsTheLastFrame)
{
    class Handler : public CVirtualButtonEventHandler
    {
    public:
        void OnButtonClicked(int buttonId) override { clicks.push_back(buttonId); }
        std::vector<int> clicks;
    } handler;
    CBitmap strip; // three 20 x 10 frames: red, green, blue
    QImage frames(20, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The frames are stacked from top to bottom: rows 0 to 9 red, 10 to 19 green and 20 to
            // 29 blue.
            frames.setPixelColor(x, y, y < 10 ? QColor(255, 0, 0) : (y < 20 ? QColor(0, 255, 0) : QColor(0, 0, 255)));
        }
    }
    pxr9::ui::testing::TempFolder folder;
    const std::string path = (folder.Path() / "frames.png").string();
    frames.save(QString::fromStdString(path));
    ASSERT_TRUE(strip.LoadFromFile(CString(path)));
    CVirtualButton button;
    button.m_nButtonId = 12;
    button.m_pHandler = &handler;
    button.m_pImage = &strip;
    button.m_nFrameCount = 3;
    button.m_strTip = L"Zoom in";
    // 20 by 10, the size of one frame, so the frame is shown without being stretched.
    host.AddChild(&button, nullptr, TRUE, CRect(10, 10, 30, 20));
    Paint();
    EXPECT_EQ(PixelAt(pxr9::gui::GrabWindow(host), 15, 15), RGB(255, 0, 0));
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(15, 15));
    EXPECT_EQ(host.GetToolTipText(), CString(L"Zoom in"));
    host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(15, 15));
    // Checked before the release is sent: the press alone counts as the click.
    EXPECT_EQ(handler.clicks, (std::vector<int>{12}));
    EXPECT_EQ(host.GetFocusChild(), nullptr) << "buttons do not take the focus";
    // The last frame, blue, is the pressed look. The button is still held, so the picture comes
    // from PaintNow.
    EXPECT_EQ(PixelAt(PaintNow(), 15, 15), RGB(0, 0, 255));
    host.SendMessage(WM_LBUTTONUP, 0, MouseMessage(15, 15));
    // The mouse is still over the button, and the first frame is back, not the green middle one.
    EXPECT_EQ(PixelAt(PaintNow(), 15, 15), RGB(255, 0, 0));
    // (200, 150) is outside the button, so its tip is taken back and the host's tip text is empty
    // again.
    host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(200, 150));
    EXPECT_EQ(host.GetToolTipText(), CString());
}

// A tool button sized by its picture shows the whole frame, its right border included, in the
// normal and in the selected state.
TEST_F(VirtualScreenTest, ButtonSizedByItsPictureShowsTheRightBorder)
{
    constexpr QRgb kBorder = qRgb(0, 0, 255);
    QImage frames(30, 20, QImage::Format_ARGB32); // two 30 x 10 frames, each with a blue right border
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            frames.setPixel(x, y, x == 29 ? kBorder : (y < 10 ? qRgb(200, 200, 200) : qRgb(90, 90, 90)));
        }
    }
    pxr9::ui::testing::TempFolder folder;
    const std::string path = (folder.Path() / "tool.png").string();
    frames.save(QString::fromStdString(path));
    CBitmap strip;
    ASSERT_TRUE(strip.LoadFromFile(CString(path)));
    CVirtualButton button;
    button.m_pImage = &strip;
    // The frame count is left at its default, which splits the 30 by 20 picture into two frames,
    // 20 / 2 = 10 high.
    ASSERT_EQ(button.GetImageFrameSize(), CSize(30, 10));
    // The right edge, 40 + 30 = 70, is not part of the button, so x = 69 is the last column shown
    // and the one that holds the border.
    host.AddChild(&button, nullptr, TRUE, CRect(CPoint(40, 40), button.GetImageFrameSize()));
    for (const BOOL selected : {FALSE, TRUE}) {
        // Written straight into the member, which tells the host nothing, so the button is marked
        // by hand before the next paint.
        button.m_bSelected = selected;
        host.InvalidateChild(0, &button);
        const QImage picture = PaintNow();
        EXPECT_EQ(PixelAt(picture, 69, 45), RGB(0, 0, 255)) << "selected " << selected;
        // One column left of the border tells the frames apart: light grey for the normal state,
        // dark grey for the selected one.
        EXPECT_EQ(PixelAt(picture, 68, 45), selected ? RGB(90, 90, 90) : RGB(200, 200, 200)) << "selected " << selected;
    }
    CVirtualButton bare;
    EXPECT_EQ(bare.GetImageFrameSize(), CSize()) << "no picture, no size";
}

} // namespace
