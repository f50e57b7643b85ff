#pragma once
// Drawing that sets the pixels of a DC's picture itself where Qt's painter would set exactly the
// same pixels at many times the cost: narrow opaque fills (a fill costs Qt a call per row) and
// one-pixel lines (Qt sets each pixel through its general span machinery). A chart draws such
// wicks, bodies, columns and indicator segments by the thousand a frame. Each function answers
// false, having written nothing, where it cannot promise Qt's pixels; the caller then draws
// through the painter. UI thread only.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QTransform>

#include <algorithm>
#include <optional>

namespace pxr9::gui::detail {

class DcState;

// The move of a transform that moves by whole pixels and does nothing else; none for any other
// (a pixel written straight would land between the painter's pixels).
[[nodiscard]] std::optional<QPoint> WholePixelMove(const QTransform& transform);

// The rows of the DC's picture, when what the DC draws next may be written straight into them as
// the painter would write it: a plain 32-bit picture, one pixel per device pixel, not shared with
// another image (writing neither copies nor moves it), reached by a move of whole pixels, with the
// painter putting opaque pixels over what lies there. Only opaque colours may be written so.
struct PictureRows
{
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QPoint offset; // logical -> device
    QRect bounds;  // the picture, device coordinates

    void Put(int x, int y, QRgb pixel) const { reinterpret_cast<QRgb*>(bits + y * stride)[x] = pixel; }
    void Fill(const QRect& device, QRgb pixel) const
    {
        for (int y = device.top(); y <= device.bottom(); ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + device.left(), device.width(), pixel);
        }
    }
};

// Fills a narrow rectangle (logical coordinates) with an opaque colour, clipped as the painter
// clips.
bool FillNarrowInRows(DcState& state, const QPainter& painter, const QRect& rect, const QColor& colour);

// Copies the pixels of `source` (device coordinates) to `target` (logical, the same size) of the
// same picture, as the painter's opaque copy of a copy of them would, overlapping or not: a list
// that scrolls moves most of its picture by a few rows. The copy is clipped as the painter clips.
// False, with nothing written, where the picture, the painter's set-up or a clip of several
// rectangles does not allow it, or the source is not wholly inside the picture.
bool MoveWithinRows(DcState& state, const QPainter& painter, const QRect& target, const QRect& source);

// Whether the painter's pen draws one pixel of the picture for each pixel of the DC, put over what
// lies there: one pixel wide, solid and opaque, without a mix, on a picture neither dense nor
// scaled. Such outlines and straight lines are the pixels a fill of them changes.
bool PutsPlainPixels(DcState& state, const QPainter& painter);

// Where one-pixel lines with the painter's pen may be set straight into the picture's rows: the
// pen puts plain pixels and has flat ends, the picture allows it, and the clip is at most one
// rectangle. Worked out once for all the lines of a polyline.
struct PlainLineTarget
{
    PictureRows rows;
    QRect box; // the picture inside the clip, device coordinates
    QRgb pixel = 0;
};

std::optional<PlainLineTarget> PlainLineTargetOf(DcState& state, const QPainter& painter);

// The pixels Qt's one-pixel straight line from `from` to `to` takes, as a rectangle: from its
// lower end up to the higher, the higher left out, whichever way it runs.
[[nodiscard]] QRect StraightLineRect(const QPoint& from, const QPoint& to);

// Sets the pixels of the line from `from` to `to` (logical coordinates) as Qt's painter sets them.
bool SetLinePixels(const PlainLineTarget& target, QPoint from, QPoint to);

} // namespace pxr9::gui::detail
