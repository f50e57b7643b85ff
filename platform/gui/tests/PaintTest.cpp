/*
 * Checks when a window paints, which pixels change and what then reaches the screen. The tests
 * built on the fixture share a small window whose colours are known, change something in it, let
 * the message pump deliver what is waiting, and read single pixels back through GrabWindow. An
 * event filter on the Qt widget gathers the regions of its paint events, so a test can also tell
 * what was shown anew, not just what the picture holds. Order matters throughout: earlier paints
 * have to be finished before a filter goes in or a direct drawing is made, or they would mix with
 * the effect under test.
 */
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using pxr9::gui::GrabWindow;

// A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the two cannot be
// compared as plain numbers. RGB(0, 0, 255) is 0x00FF0000 and becomes 0xFF0000FF. qRgb also sets
// the alpha to 255, so a grabbed pixel matches only if it is opaque.
QRgb Rgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Erases to blue, paints a red square, and remembers each paint's rectangle.
class PaintingWnd : public CWnd
{
public:
    int paints = 0;
    CRect lastPaint;
    // Setting this draws nothing by itself. The new colour appears where a later paint's invalid
    // area covers the square.
    COLORREF square = kRed;

protected:
    // The blue reaches the picture only when a paint asks for erasing. A test that invalidates
    // with FALSE keeps the old pixels wherever OnPaint does not draw.
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, kBlue);
        return TRUE;
    }
    void OnPaint() override
    {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        // The whole square is filled whatever the invalid area is, and the DC's clipping cuts it
        // down. The tests that expect old pixels beside new ones depend on this.
        dc.FillSolidRect(0, 0, 20, 20, square);
    }
};

struct PaintFixture : ::testing::Test
{
    PaintingWnd window;
    void SetUp() override
    {
        // The rectangle is given by its edges, so the window is 150 - 50 = 100 wide and 110 - 50 =
        // 60 high. The pixel positions and bitmap sizes in the tests rest on that size.
        window.CreateEx(0, nullptr, L"paint", WS_POPUP | WS_VISIBLE, CRect(50, 50, 150, 110), nullptr, 0);
    }
};

TEST_F(PaintFixture, PaintingGoesThroughEraseAndPaintOnlyWhenInvalid)
{
    QImage picture = GrabWindow(window);
    ASSERT_EQ(picture.size(), QSize(100, 60));
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kRed));
    EXPECT_EQ(picture.pixel(60, 40), Rgb(kBlue));
    // The number of paints it takes to show a window first is left open, so later checks count
    // from this value instead of from 1.
    const int paintsAfterFirst = window.paints;
    EXPECT_GE(paintsAfterFirst, 1);

    picture = GrabWindow(window);
    EXPECT_EQ(window.paints, paintsAfterFirst) << "nothing was invalid";

    window.square = kGreen;
    const CRect corner(0, 0, 10, 10);
    window.InvalidateRect(&corner, FALSE);
    // UpdateWindow paints before it returns, which is why the count and the rectangle can be
    // checked at once, without running the message pump.
    window.UpdateWindow();
    EXPECT_EQ(window.paints, paintsAfterFirst + 1);
    EXPECT_EQ(window.lastPaint, corner);
    picture = GrabWindow(window);
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kGreen));
    EXPECT_EQ(picture.pixel(15, 15), Rgb(kRed)) << "outside the invalid rectangle nothing changed";
}

// Collects the regions the window's widget is asked to show (what reaches the screen).
class ShownRegions : public QObject
{
public:
    QRegion shown;

protected:
    // Adds up the regions of successive paint events, so several small paints compare equal to one
    // paint of their union. Returning false lets the event go on to the widget, which still has to
    // paint.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            shown += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Invalidates separate rectangles and compares the region the widget then shows with their exact
// union. The two strips matter because their bounding rectangle is the whole 100 by 60 window:
// showing the bounds in place of the region would fail here.
TEST_F(PaintFixture, OnlyTheInvalidAreaIsShownAnew)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> invalid;
    };
    const Case cases[] = {
        {"a cross-hair's two strips", {CRect(0, 4, 100, 6), CRect(8, 0, 10, 60)}},
        {"one corner", {CRect(0, 0, 10, 10)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Puts back the red square the previous case partly painted green, and lets the paints
        // that causes run out before the filter is installed. Otherwise they would be counted as
        // part of this case.
        window.square = kRed;
        window.Invalidate(FALSE);
        window.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        ShownRegions watch;
        window.GetWidget()->installEventFilter(&watch);

        window.square = kGreen;
        QRegion expected;
        for (const CRect& rect : test.invalid) {
            window.InvalidateRect(&rect, FALSE);
            // CRect leaves its right and bottom edges out, while QRect takes a width and a height.
            // CRect(0, 4, 100, 6) becomes a QRect at (0, 4) that is 100 wide and 2 high, the same
            // pixels.
            expected += QRect(rect.left, rect.top, rect.Width(), rect.Height());
        }
        window.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        window.GetWidget()->removeEventFilter(&watch);

        EXPECT_EQ(watch.shown, expected) << "the screen copies the invalid area and nothing else";
        const QImage picture = GrabWindow(window);
        // A QRegion hands out rectangles that do not overlap, so crossing strips come back cut
        // into pieces. The first corner of each is tested: (8, 0) lies within the 20 by 20 square
        // and must be green, while a corner outside it would keep its blue.
        for (const QRect& rect : expected) {
            const QPoint inside = rect.topLeft();
            EXPECT_EQ(picture.pixel(inside), Rgb(inside.x() < 20 && inside.y() < 20 ? kGreen : kBlue));
        }
        EXPECT_EQ(picture.pixel(15, 15), Rgb(kRed)) << "outside the invalid area nothing changed";
        EXPECT_EQ(picture.pixel(60, 40), Rgb(kBlue));
    }
}

// A control Qt paints (a drop-down list) paints once and then rests: its paint does not ask for
// another one, which kept an idle status bar repainting without end.
TEST_F(PaintFixture, AControlPaintedByQtRestsAfterItsPaint)
{
    CComboBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 90, 30), &window, 8));
    list.AddString(L"UTC+8");
    list.SetCurSel(0);
    ShownRegions watch;
    list.GetWidget()->installEventFilter(&watch);
    // Invalidating the parent is what makes the list paint. The first filter proves that it did,
    // since a list that had never painted would pass the idle check for nothing.
    window.Invalidate(FALSE);
    window.UpdateWindow();
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_FALSE(watch.shown.isEmpty()) << "the list was painted";

    int idlePaints = 0;
    ShownRegions idle;
    list.GetWidget()->removeEventFilter(&watch);
    list.GetWidget()->installEventFilter(&idle);
    // A control whose paint asks for another would paint again in later rounds. The region is
    // emptied after each round, so the sum counts the rounds with a paint, from 0 to 5.
    for (int round = 0; round < 5; ++round) {
        pxr9::gui::MessagePump::ProcessPending();
        idlePaints += idle.shown.isEmpty() ? 0 : 1;
        idle.shown = QRegion();
    }
    list.GetWidget()->removeEventFilter(&idle);
    EXPECT_EQ(idlePaints, 0) << "nothing changed, so nothing is painted";
}

// A client DC shows its window anew only when it drew: a list that measures its texts to size
// its columns at every quote must not repaint itself (and its scroll bar) each time.
TEST_F(PaintFixture, AClientDcShowsTheWindowAnewOnlyWhenItDrew)
{
    struct Case
    {
        const char* name;
        void (*use)(CDC& dc);
        bool shown;
    };
    const Case cases[] = {
        {"measuring a text", [](CDC& dc) { static_cast<void>(dc.GetTextExtent(CString(L"12345.67"))); }, false},
        {"reading a pixel", [](CDC& dc) { static_cast<void>(dc.GetPixel(5, 5)); }, false},
        {"filling a rectangle", [](CDC& dc) { dc.FillSolidRect(80, 40, 5, 5, kGreen); }, true},
        {"setting a pixel", [](CDC& dc) { dc.SetPixel(70, 30, kGreen); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Finishes the outstanding paints first, so that a region seen by the filter comes from
        // the use of the DC.
        static_cast<void>(GrabWindow(window));
        pxr9::gui::MessagePump::ProcessPending();
        ShownRegions watch;
        window.GetWidget()->installEventFilter(&watch);
        CDC* dc = window.GetDC();
        test.use(*dc);
        window.ReleaseDC(dc);
        pxr9::gui::MessagePump::ProcessPending();
        window.GetWidget()->removeEventFilter(&watch);
        EXPECT_EQ(!watch.shown.isEmpty(), test.shown);
    }
}

TEST_F(PaintFixture, ClientDcDrawsOutsidePaint)
{
    // Paints the window beforehand. If it were still invalid, the grab at the end would erase and
    // paint over the green rectangle.
    static_cast<void>(GrabWindow(window));
    CDC* dc = window.GetDC();
    dc->FillSolidRect(80, 40, 5, 5, kGreen);
    window.ReleaseDC(dc);
    EXPECT_EQ(GrabWindow(window).pixel(82, 42), Rgb(kGreen));
}

TEST_F(PaintFixture, ChildWindowsShowInTheParentsPicture)
{
    PaintingWnd child;
    child.square = kGreen;
    // The child lies at (40, 10) and is 30 by 30. The parent's pixel (45, 15) is the child's (5,
    // 5), within its square, and (65, 35) is its (25, 25), where only the erased background shows.
    child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(40, 10, 70, 40), &window, 7);
    const QImage picture = GrabWindow(window);
    EXPECT_EQ(picture.pixel(45, 15), Rgb(kGreen));
    EXPECT_EQ(picture.pixel(65, 35), Rgb(kBlue)) << "the child's erased background";
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kRed));
}

// A window that keeps its own off-screen picture shows it in place of the window's, until the
// bitmap no longer fits, is taken back or goes away.
TEST_F(PaintFixture, ABitmapShownAsThePictureIsWhatTheWindowShows)
{
    constexpr COLORREF kMagenta = RGB(255, 0, 255);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateCompatibleBitmap(&memory, 100, 60);
    CBitmap* previous = memory.SelectObject(bitmap.get());
    memory.FillSolidRect(0, 0, 100, 60, kGreen);

    ASSERT_TRUE(window.ShowBitmapAsPicture(bitmap.get()));
    QImage picture = GrabWindow(window);
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kGreen)) << "the window's own red square does not show";
    EXPECT_EQ(picture.pixel(60, 40), Rgb(kGreen));

    // Drawn into the bitmap, it shows with the next paint of that area.
    memory.FillSolidRect(30, 30, 10, 10, kMagenta);
    // Drawing into the memory DC does not tell the window anything, so the changed area has to be
    // invalidated for it to reach the screen.
    const CRect drawn(30, 30, 40, 40);
    window.InvalidateRect(&drawn, FALSE);
    window.UpdateWindow();
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(GrabWindow(window).pixel(35, 35), Rgb(kMagenta));

    window.ShowBitmapAsPicture(nullptr);
    picture = GrabWindow(window);
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kRed)) << "taken back: the window's own picture";
    EXPECT_EQ(picture.pixel(35, 35), Rgb(kBlue));

    CBitmap small;
    small.CreateCompatibleBitmap(&memory, 50, 30);
    EXPECT_FALSE(window.ShowBitmapAsPicture(&small)) << "a bitmap of another size is not shown";
    EXPECT_EQ(GrabWindow(window).pixel(5, 5), Rgb(kRed));

    ASSERT_TRUE(window.ShowBitmapAsPicture(bitmap.get()));
    // The bitmap is taken out of the memory DC before it is deleted. The window gets no call at
    // all: deleting the bitmap is enough to end the showing.
    memory.SelectObject(previous);
    bitmap.reset();
    picture = GrabWindow(window);
    EXPECT_EQ(picture.pixel(5, 5), Rgb(kRed)) << "the bitmap went away: the window's own picture";
    EXPECT_EQ(picture.pixel(60, 40), Rgb(kBlue));
}

// A window may free its own picture while a bitmap shows in its place; it makes the picture again
// holding what the bitmap showed last, when the showing ends or the bitmap goes away.
TEST_F(PaintFixture, AWindowFreesItsPictureWhileABitmapShowsAndTakesBackWhatShowed)
{
    enum class Ending
    {
        TakenBack,
        BitmapDeleted,
    };
    for (const Ending ending : {Ending::TakenBack, Ending::BitmapDeleted}) {
        SCOPED_TRACE(ending == Ending::TakenBack ? "taken back" : "bitmap deleted");
        // The second round starts with the green picture left by the first. Painting the red
        // square again makes sure that a green pixel (5, 5) at the end comes from this round's
        // bitmap.
        window.Invalidate(FALSE);
        window.UpdateWindow();
        ASSERT_EQ(GrabWindow(window).pixel(5, 5), Rgb(kRed));
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateCompatibleBitmap(&memory, 100, 60);
        CBitmap* previous = memory.SelectObject(bitmap.get());
        memory.FillSolidRect(0, 0, 100, 60, kGreen);

        // With FALSE as second argument the window gives up its own picture for as long as the
        // bitmap shows.
        ASSERT_TRUE(window.ShowBitmapAsPicture(bitmap.get(), FALSE));
        EXPECT_FALSE(window.HoldsOwnPicture()) << "the picture is freed while the bitmap shows";
        EXPECT_EQ(GrabWindow(window).pixel(5, 5), Rgb(kGreen));
        memory.FillSolidRect(30, 30, 10, 10, kBlue);
        const CRect drawn(30, 30, 40, 40);
        window.InvalidateRect(&drawn, FALSE);
        window.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(GrabWindow(window).pixel(35, 35), Rgb(kBlue));
        EXPECT_EQ(GrabWindow(window).pixel(5, 5), Rgb(kGreen)) << "the paint drew on the picture, not shown";

        if (ending == Ending::TakenBack) {
            window.ShowBitmapAsPicture(nullptr);
            // Overwriting the bitmap after the showing has ended proves that the window took a
            // copy: (5, 5) must stay green.
            memory.FillSolidRect(0, 0, 100, 60, kRed); // no longer shown
            memory.SelectObject(previous);
        } else {
            memory.SelectObject(previous);
            bitmap.reset();
        }
        // Asked before the grab, so the picture has to be back through the ending itself and not
        // through a later paint.
        EXPECT_TRUE(window.HoldsOwnPicture());
        const QImage picture = GrabWindow(window);
        EXPECT_EQ(picture.pixel(5, 5), Rgb(kGreen)) << "what the bitmap showed last, not the old red square";
        EXPECT_EQ(picture.pixel(35, 35), Rgb(kBlue));
        EXPECT_EQ(picture.pixel(60, 50), Rgb(kGreen));
    }
}

// A device context of the window made while its picture is freed reads and draws the picture
// taken back, whether the showing ends before it draws or after.
TEST_F(PaintFixture, ADcOfAWindowWhosePictureIsFreedDrawsOnThePictureTakenBack)
{
    for (const bool endsFirst : {true, false}) {
        SCOPED_TRACE(endsFirst ? "showing ends, then the DC draws" : "the DC draws, then showing ends");
        static_cast<void>(GrabWindow(window)); // painted once
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&memory, 100, 60);
        CBitmap* previous = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 100, 60, kGreen);
        ASSERT_TRUE(window.ShowBitmapAsPicture(&bitmap, FALSE));
        ASSERT_FALSE(window.HoldsOwnPicture());

        CDC* dc = window.GetDC();
        EXPECT_FALSE(window.HoldsOwnPicture()) << "a DC alone makes no picture";
        if (endsFirst) {
            window.ShowBitmapAsPicture(nullptr);
        }
        // When the showing has not ended yet, this read and the fill after it work on the window's
        // own picture, filled from the bitmap, and not on the bitmap. So (82, 42) still grabs as
        // green, and turns red once the bitmap is taken back.
        EXPECT_EQ(dc->GetPixel(50, 50), kGreen) << "the picture holds what the window showed";
        dc->FillSolidRect(80, 40, 5, 5, kRed);
        window.ReleaseDC(dc);
        if (!endsFirst) {
            EXPECT_EQ(GrabWindow(window).pixel(82, 42), Rgb(kGreen)) << "the bitmap still shows";
            window.ShowBitmapAsPicture(nullptr);
        }
        const QImage picture = GrabWindow(window);
        EXPECT_EQ(picture.pixel(82, 42), Rgb(kRed));
        EXPECT_EQ(picture.pixel(50, 50), Rgb(kGreen));
        memory.SelectObject(previous);
    }
}

// Resizes the window without repainting and uses a DC straight away, once measuring first and once
// drawing first. Neither order may change the text's size or leave the drawing on a picture of the
// old size.
TEST_F(PaintFixture, AResizedWindowsDcMeasuresAndDrawsOnAWhitePictureOfTheNewSize)
{
    const CString text(L"12345.67 XAUUSD");
    CSize measuredBefore;
    {
        CClientDC dc(&window);
        measuredBefore = dc.GetTextExtent(text);
    }
    for (const bool measuresFirst : {true, false}) {
        SCOPED_TRACE(measuresFirst ? "measures, then draws" : "draws, then measures");
        static_cast<void>(GrabWindow(window)); // painted at the old size
        // The widths differ so that the second round is a real resize too, from 160 down to 130.
        const int width = measuresFirst ? 160 : 130;
        window.MoveWindow(50, 50, width, 90, FALSE);
        CDC* dc = window.GetDC();
        CSize measured;
        if (measuresFirst) {
            measured = dc->GetTextExtent(text);
        }
        dc->FillSolidRect(width - 10, 80, 5, 5, kGreen);
        if (!measuresFirst) {
            measured = dc->GetTextExtent(text);
        }
        EXPECT_EQ(measured, measuredBefore);
        EXPECT_EQ(dc->GetPixel(width - 8, 82), kGreen) << "drawn at the new size";
        // In the second round this is (100, 40), which also lay inside the 160 by 90 window before
        // it. It reads white all the same, so old contents are not carried over.
        EXPECT_EQ(dc->GetPixel(width - 30, 40), RGB(255, 255, 255)) << "the rest is white until painted";
        window.ReleaseDC(dc);
        EXPECT_TRUE(window.HoldsOwnPicture());
    }
}

TEST_F(PaintFixture, ScreenshotIsWrittenAsPng)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("window.png"));
    // PNG keeps colours exactly, so the file read back can be compared pixel for pixel. The folder
    // deletes itself and the file when it goes out of scope.
    ASSERT_TRUE(pxr9::gui::SaveWindowScreenshot(window, CString(path.toStdWString())));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(100, 60));
    EXPECT_EQ(saved.pixel(5, 5), Rgb(kRed));
}

// A message-only window has nothing to draw on. It gives a null image, and its DC takes drawing
// calls without failing but has no pixel to read back.
TEST(Paint, WindowWithoutSurfaceHasNoPicture)
{
    CWnd window;
    window.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr);
    EXPECT_TRUE(GrabWindow(window).isNull());
    CClientDC dc(&window);
    dc.FillSolidRect(0, 0, 5, 5, kRed); // accepted, draws nothing
    EXPECT_EQ(dc.GetPixel(1, 1), CLR_INVALID);
}

} // namespace
