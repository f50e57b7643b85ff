// A large region of a picture copied on the paint threads writes exactly what Qt's own copy of
// each rectangle writes, and nothing else; where the painter is set up in a way the row copy
// cannot follow it copies nothing. A window showing a layer of its own copies the rows a list
// changed into the window's backing store, under its place in the top-level window and around
// the children on top of it.

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/ImageBlit.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

using pxr9::gui::detail::CopyImageRegionOnThreads;

constexpr QRgb kUntouched = qRgb(1, 254, 3);

// A colour of its own for nearly every pixel: a copy one pixel off shows.
QRgb PatternAt(int x, int y, int seed)
{
    return qRgb((x * 7 + seed) & 255, (y * 5 + seed) & 255, ((x >> 5) * 31 + (y >> 5) * 17 + seed) & 255);
}

QImage Pattern(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = PatternAt(x, y, seed);
        }
    }
    return image;
}

// The rows a list changed: thin bands of several heights (fewer rows than threads among them), at
// ragged left edges, large enough in all to go to the threads.
QRegion ChangedRows()
{
    QRegion region;
    for (int band = 0; band < 60; ++band) {
        region += QRect(band % 3, 10 * band + 3, 800 - band % 5, 1 + band % 9);
    }
    region += QRect(0, 640, 900, 40);
    return region;
}

struct Case
{
    const char* name;
    QImage::Format target;
    std::function<void(QPainter&)> setUp;
    bool copied;
    QRegion deviceClip; // empty: none
};

// A painter on the image under the device's clip (as Qt paints a widget), set up for the case.
void BeginOn(QPainter& painter, QImage& image, const Case& test)
{
    image.paintEngine()->setSystemClip(test.deviceClip);
    painter.begin(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    test.setUp(painter);
}

TEST(ImageRegionCopy, CopiesWhatQtCopiesOrNothingWhereItCannotFollowThePainter)
{
    const QImage picture = Pattern(QSize(1000, 700), 0);
    const QRegion region = ChangedRows();
    const auto none = [](QPainter&) {};
    const Case cases[] = {
        {"a plain picture", QImage::Format_RGB32, none, true},
        {"moved by whole pixels", QImage::Format_RGB32, [](QPainter& p) { p.translate(13, 7); }, true},
        {"a premultiplied picture", QImage::Format_ARGB32_Premultiplied, none, true},
        {"drawn over", QImage::Format_RGB32,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_SourceOver); }, true},
        {"the device's clip (a widget's area less its children)", QImage::Format_RGB32, none, true,
         QRegion(40, 0, 500, 400) - QRegion(100, 60, 80, 90)},
        {"the painter's own clip", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(0, 0, 300, 300); }, false},
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }, false},
        {"moved by half a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, false},
        {"half opaque", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"blended", QImage::Format_RGB32, [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); },
         false},
        {"a picture with unpremultiplied alpha", QImage::Format_ARGB32, none, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QImage expected(1100, 760, test.target);
        expected.fill(kUntouched);
        {
            QPainter painter;
            BeginOn(painter, expected, test);
            for (const QRect& rect : region) {
                painter.drawImage(rect.topLeft(), picture, rect);
            }
        }
        QImage copied(1100, 760, test.target);
        copied.fill(kUntouched);
        const QImage untouched = copied.copy();
        QPainter painter;
        BeginOn(painter, copied, test);
        ASSERT_EQ(CopyImageRegionOnThreads(painter, region, picture), test.copied);
        painter.end();
        EXPECT_TRUE(copied == (test.copied ? expected : untouched));
    }
}

TEST(ImageRegionCopy, LeavesSmallRegionsAndScaledPicturesToThePainter)
{
    QImage picture = Pattern(QSize(1000, 700), 0);
    QImage target(1000, 700, QImage::Format_RGB32);
    target.fill(kUntouched);
    const QImage untouched = target.copy();
    {
        QPainter painter(&target);
        EXPECT_FALSE(CopyImageRegionOnThreads(painter, QRegion(0, 0, 100, 100), picture)) << "a small region";
    }
    picture.setDevicePixelRatio(2.0);
    QPainter painter(&target);
    EXPECT_FALSE(CopyImageRegionOnThreads(painter, ChangedRows(), picture)) << "a picture at 200 %";
    painter.end();
    EXPECT_TRUE(target == untouched);
}

class Frame : public CWnd
{};

// Paints itself one plain colour.
class Cover : public CWnd
{
protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 0, 255));
    }
};

void SetPattern(CBitmap& bitmap, QSize size, int seed)
{
    const QImage pattern = Pattern(size, seed);
    bitmap.SetBitmapBits(static_cast<DWORD>(pattern.sizeInBytes()), pattern.constBits());
}

// A window inside a frame shows a layer of its own; the list in it changes many thin rows, some
// under a child window. The frame's backing store then holds the new rows, the old pixels
// elsewhere and the child's own pixels where the child lies.
TEST(ImageRegionCopy, AWindowShowingItsLayerCopiesTheChangedRowsAroundItsChildrenIntoTheBackingStore)
{
    constexpr QPoint kPlace(37, 21);
    const QSize size(1000, 700);
    Frame frame;
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 760), nullptr, 0);
    CWnd host;
    host.Create(nullptr, L"host", WS_CHILD | WS_VISIBLE,
                CRect(kPlace.x(), kPlace.y(), kPlace.x() + size.width(), kPlace.y() + size.height()), &frame, 1);
    const CRect coverRect(100, 95, 300, 180);
    Cover cover;
    cover.Create(nullptr, L"cover", WS_CHILD | WS_VISIBLE, coverRect, &host, 2);

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap layer;
    layer.CreateCompatibleBitmap(&memory, size.width(), size.height());
    SetPattern(layer, size, 0);
    ASSERT_TRUE(host.ShowBitmapAsPicture(&layer));
    host.Invalidate(FALSE);
    frame.UpdateWindow();
    pxr9::gui::MessagePump::ProcessPending();

    SetPattern(layer, size, 99);
    const QRegion changed = ChangedRows();
    for (const QRect& rect : changed) {
        const CRect invalid(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        host.InvalidateRect(&invalid, FALSE);
    }
    host.UpdateWindow();
    pxr9::gui::MessagePump::ProcessPending();

    QBackingStore* store = frame.GetWidget()->backingStore();
    ASSERT_NE(store, nullptr);
    const auto* shown = dynamic_cast<QImage*>(store->paintDevice());
    ASSERT_NE(shown, nullptr);
    const QRect coverArea(coverRect.left, coverRect.top, coverRect.Width(), coverRect.Height());
    int wrong = 0;
    for (int y = 0; y < size.height() && wrong < 5; ++y) {
        for (int x = 0; x < size.width() && wrong < 5; ++x) {
            const QPoint at(x, y);
            const QRgb expected = coverArea.contains(at) ? qRgb(255, 0, 255)
                                  : changed.contains(at) ? PatternAt(x, y, 99)
                                                         : PatternAt(x, y, 0);
            const QRgb pixel = shown->pixel(at + kPlace);
            if ((pixel & 0xFFFFFF) != (expected & 0xFFFFFF)) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pixel << " instead of " << expected;
                ++wrong;
            }
        }
    }
    host.ShowBitmapAsPicture(nullptr);
}

} // namespace
