#include "platform/gui/PixelRow.h"

#include "platform/gui/DcState.h"
#include "platform/gui/GdiData.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace pxr9::gui {

namespace {

// The x spans [left, right) of the clip region on device row `deviceY`; the whole row without clip.
std::vector<std::pair<int, int>> ClipSpans(const std::optional<QRegion>& clip, int deviceY)
{
    if (!clip) {
        return {{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    }
    std::vector<std::pair<int, int>> spans;
    for (const QRect& rect : *clip) {
        if (rect.top() <= deviceY && deviceY <= rect.bottom()) {
            spans.emplace_back(rect.left(), rect.right() + 1);
        }
    }
    return spans;
}

// Pixels of a plain 32-bit row as RGB() composes them: red and blue swapped, alpha dropped. In
// blocks of four over pointers that never overlap, which the compiler turns into one step each.
void ToColorRefs(const QRgb* __restrict pixels, COLORREF* __restrict colours, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        for (int k = 0; k < 4; ++k) {
            colours[i + k] = detail::ToColorRef(pixels[i + k]);
        }
    }
    for (; i < count; ++i) {
        colours[i] = detail::ToColorRef(pixels[i]);
    }
}

COLORREF PixelAt(const QImage& image, int x, int y)
{
    // Plain 32-bit pictures are read straight from the row; other formats convert as pixel() does.
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        return detail::ToColorRef(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    }
    return detail::ToColorRef(image.pixel(x, y));
}

} // namespace

void ReadPixelRow(const CDC& dc, int x0, int x1, int y, std::vector<COLORREF>& colours)
{
    colours.assign(static_cast<std::size_t>(std::max(x1 - x0, 0)), CLR_INVALID);
    const detail::DcState& state = dc.State();
    const QImage* image = state.Image();
    if (image == nullptr || colours.empty()) {
        return;
    }
    const QTransform transform = state.Transform();
    const std::optional<QRegion>& clip = state.EffectiveClip();
    const qreal ratio = image->devicePixelRatio();
    const QRect bounds = image->rect();
    const auto toPixel = [ratio](int device) { return static_cast<int>(std::floor(device * ratio)); };
    if (transform.type() > QTransform::TxTranslate) {
        // Scaled or turned: every pixel through the transform, as GetPixel does.
        for (int x = x0; x < x1; ++x) {
            const QPoint device = transform.map(QPoint(x, y));
            const QPoint pixel(toPixel(device.x()), toPixel(device.y()));
            if (bounds.contains(pixel) && (!clip || clip->contains(device))) {
                colours[static_cast<std::size_t>(x - x0)] = PixelAt(*image, pixel.x(), pixel.y());
            }
        }
        return;
    }
    // Moved only: the row is one device row, and the clip region is a few spans of it.
    const QPoint origin = transform.map(QPoint(0, 0));
    const int deviceY = y + origin.y();
    const int pixelY = toPixel(deviceY);
    if (pixelY < bounds.top() || pixelY > bounds.bottom()) {
        return;
    }
    const QImage::Format format = image->format();
    const bool plain = ratio == 1.0 && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32);
    for (const auto& [left, right] : ClipSpans(clip, deviceY)) {
        const int from = std::max(left, x0 + origin.x());
        const int to = std::min(right, x1 + origin.x());
        if (plain) {
            // One device pixel to a pixel: the span's part inside the picture, straight from its row,
            // red and blue swapped and alpha dropped as RGB() composes them.
            const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(pixelY));
            const int start = std::max(from, bounds.left());
            const int end = std::min(to, bounds.right() + 1);
            if (start >= end) {
                continue;
            }
            ToColorRefs(row + start, colours.data() + (start - origin.x() - x0), end - start);
            continue;
        }
        for (int deviceX = from; deviceX < to; ++deviceX) {
            const int pixelX = toPixel(deviceX);
            if (pixelX >= bounds.left() && pixelX <= bounds.right()) {
                colours[static_cast<std::size_t>(deviceX - origin.x() - x0)] = PixelAt(*image, pixelX, pixelY);
            }
        }
    }
}

void FillPixelRuns(CDC& dc, int y, const std::vector<PixelRun>& runs, COLORREF colour)
{
    if (runs.empty()) {
        return;
    }
    QPainter* painter = dc.State().FillPainter();
    if (painter == nullptr) {
        return;
    }
    // One-pixel rows: the painter's own clip costs little here, so the runs need none of the
    // splitting FillSolidRect does for tall fills under a clip of many rectangles.
    const QColor fill = detail::ToQColor(colour);
    for (const PixelRun& run : runs) {
        if (run.to > run.from) {
            painter->fillRect(QRect(run.from, y, run.to - run.from, 1), fill);
        }
    }
}

} // namespace pxr9::gui
