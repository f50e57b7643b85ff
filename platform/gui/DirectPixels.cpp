#include "platform/gui/DirectPixels.h"

#include "platform/gui/DcState.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pxr9::gui::detail {

namespace {

// The 16.16 fixed-point step of Qt's aliased line along its minor axis, truncated as Qt divides.
int MinorStep(int minor, int major)
{
    const std::int64_t step = (static_cast<std::int64_t>(minor) * 64 << 16) / (static_cast<std::int64_t>(major) * 64);
    return static_cast<int>(step);
}

std::optional<PictureRows> PlainPictureRows(DcState& state, const QPainter& painter)
{
    if (painter.opacity() != 1.0 || (painter.compositionMode() != QPainter::CompositionMode_SourceOver &&
                                     painter.compositionMode() != QPainter::CompositionMode_Source)) {
        return std::nullopt;
    }
    QImage* image = state.Image();
    const std::optional<QPoint> move = WholePixelMove(state.Transform());
    if (image == nullptr || image->devicePixelRatio() != 1.0 || !image->isDetached() ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        !move || painter.device() != image) {
        return std::nullopt; // (a painter redirected to another device may carry that device's clip)
    }
    return PictureRows{image->bits(), image->bytesPerLine(), *move, image->rect()};
}

} // namespace

std::optional<QPoint> WholePixelMove(const QTransform& transform)
{
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy())) {
        return std::nullopt;
    }
    return QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
}

// Fills a narrow rectangle with an opaque colour straight into the picture's rows, clipped as
// the painter clips: the pixels the painter's fill changes. Qt's fill costs a call per row, which
// outweighs the pixels for the one-pixel wicks and thin bodies and columns a chart draws by the
// thousand; wide fills keep Qt's row fill, which uses the widest stores there are. False, with
// nothing written, where the picture or the painter's set-up does not allow it.
bool FillNarrowInRows(DcState& state, const QPainter& painter, const QRect& rect, const QColor& colour)
{
    constexpr int kNarrow = 32;
    if (rect.width() > kNarrow || rect.isEmpty() || colour.alpha() != 255) {
        return false;
    }
    const std::optional<PictureRows> rows = PlainPictureRows(state, painter);
    if (!rows) {
        return false;
    }
    const QRect device = rect.translated(rows->offset) & rows->bounds;
    const QRgb pixel = colour.rgba(); // opaque: the same value in each of the three formats
    const std::optional<QRegion>& clip = state.EffectiveClip();
    if (!clip) {
        rows->Fill(device, pixel);
        return true;
    }
    for (const QRect& clipRect : *clip) {
        const QRect part = clipRect & device;
        if (!part.isEmpty()) {
            rows->Fill(part, pixel);
        }
    }
    return true;
}

bool MoveWithinRows(DcState& state, const QPainter& painter, const QRect& target, const QRect& source)
{
    if (target.size() != source.size() || painter.compositionMode() != QPainter::CompositionMode_Source) {
        return false;
    }
    const std::optional<PictureRows> rows = PlainPictureRows(state, painter);
    const std::optional<QRegion>& clip = state.EffectiveClip();
    if (!rows || !rows->bounds.contains(source) || (clip && clip->rectCount() > 1)) {
        return false;
    }
    const QPoint shift = source.topLeft() - target.translated(rows->offset).topLeft();
    QRect device = target.translated(rows->offset) & rows->bounds;
    if (clip) {
        device &= clip->boundingRect();
    }
    if (device.isEmpty()) {
        return true;
    }
    const auto width = static_cast<std::size_t>(device.width()) * sizeof(QRgb);
    const auto move = [&rows, &device, &shift, width](int y) {
        std::memmove(
            rows->bits + y * rows->stride + device.left() * qsizetype{sizeof(QRgb)},
            rows->bits + (y + shift.y()) * rows->stride + (device.left() + shift.x()) * qsizetype{sizeof(QRgb)}, width);
    };
    // Rows moving down are copied from the bottom up, so each row is read before it is written.
    if (shift.y() < 0) {
        for (int y = device.bottom(); y >= device.top(); --y) {
            move(y);
        }
    } else {
        for (int y = device.top(); y <= device.bottom(); ++y) {
            move(y);
        }
    }
    return true;
}

// Whether the painter's pen draws one pixel of the picture for each pixel of the DC, put over what
// lies there: one pixel wide, solid and opaque, without a mix, on a picture neither dense nor
// scaled. Such outlines and straight lines are the pixels a fill of them changes.
bool PutsPlainPixels(DcState& state, const QPainter& painter)
{
    const QPen& pen = painter.pen();
    const QPaintDevice* device = painter.device();
    return pen.style() == Qt::SolidLine && pen.isCosmetic() && pen.width() <= 1 && pen.color().alpha() == 255 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && device != nullptr &&
           device->devicePixelRatio() == 1.0 && state.Transform().type() <= QTransform::TxTranslate;
}

std::optional<PlainLineTarget> PlainLineTargetOf(DcState& state, const QPainter& painter)
{
    if (!PutsPlainPixels(state, painter) || painter.pen().capStyle() != Qt::FlatCap) {
        return std::nullopt;
    }
    const std::optional<PictureRows> rows = PlainPictureRows(state, painter);
    const std::optional<QRegion>& clip = state.EffectiveClip();
    if (!rows || (clip && clip->rectCount() > 1)) {
        return std::nullopt;
    }
    return PlainLineTarget{*rows, clip ? clip->boundingRect() & rows->bounds : rows->bounds,
                           painter.pen().color().rgba()};
}

// Sets the pixels Qt's aliased one-pixel line with flat ends takes: one per row (steep) or column
// (flat) from the lower end up to the higher, the higher left out, the other coordinate stepped in
// 16.16 fixed point from the pixel's middle as Qt steps it. Qt sets each pixel through a general
// span machinery at many times the cost of the pixel; a chart's indicator lines are thousands of
// short lines a frame. False, with nothing written, for a line of no length or a sloped line with
// an end outside the picture (Qt clips such a line's ends geometrically, which moves its pixels).
QRect StraightLineRect(const QPoint& from, const QPoint& to)
{
    const QPoint low(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const int length = std::abs(to.x() - from.x()) + std::abs(to.y() - from.y());
    return from.x() == to.x() ? QRect(low.x(), low.y(), 1, length) : QRect(low.x(), low.y(), length, 1);
}

bool SetLinePixels(const PlainLineTarget& target, QPoint from, QPoint to)
{
    from += target.rows.offset;
    to += target.rows.offset;
    if (from == to) {
        return false;
    }
    if (from.x() == to.x() || from.y() == to.y()) {
        target.rows.Fill(StraightLineRect(from, to) & target.box, target.pixel);
        return true;
    }
    if (!target.rows.bounds.contains(from) || !target.rows.bounds.contains(to)) {
        return false;
    }
    const int left = target.box.left();
    const int right = target.box.right();
    const int top = target.box.top();
    const int bottom = target.box.bottom();
    const auto put = [&target, left, right, top, bottom](int x, int y) {
        if (x >= left && x <= right && y >= top && y <= bottom) {
            target.rows.Put(x, y, target.pixel);
        }
    };
    if (std::abs(to.x() - from.x()) < std::abs(to.y() - from.y())) {
        if (from.y() > to.y()) {
            std::swap(from, to);
        }
        const int step = MinorStep(to.x() - from.x(), to.y() - from.y());
        int x = (from.x() << 16) + (step > 0 ? (32 * step) >> 6 : 0);
        for (int y = from.y(); y < to.y(); ++y, x += step) {
            put(x >> 16, y);
        }
    } else {
        if (from.x() > to.x()) {
            std::swap(from, to);
        }
        const int step = MinorStep(to.y() - from.y(), to.x() - from.x());
        int y = (from.y() << 16) + (step > 0 ? (32 * step) >> 6 : 0);
        for (int x = from.x(); x < to.x(); ++x, y += step) {
            put(x, y >> 16);
        }
    }
    return true;
}

} // namespace pxr9::gui::detail
