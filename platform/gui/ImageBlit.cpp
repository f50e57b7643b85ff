#include "platform/gui/ImageBlit.h"

#include "platform/gui/DirectPixels.h"
#include "platform/gui/PaintThreads.h"

#include <QPaintEngine>
#include <QTransform>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pxr9::gui::detail {
namespace {

// Qt splits a blit into threads from 96 spans on; 32 rows stay below that even when a complex
// clip cuts each row in two.
constexpr int kBandRows = 32;
// Areas above this are worth waking threads for (Qt's for one rectangle, the paint threads for a
// region of many).
constexpr qint64 kSmallArea = 512 * 512;

qint64 AreaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region) {
        area += static_cast<qint64>(rect.width()) * rect.height();
    }
    return area;
}

bool IsPlain32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The rows of the image the painter writes into, where they may be written straight: a raster
// engine on a plain 32-bit image (an image being painted on is never shared: Qt copies it whole
// when asked for a copy meanwhile), one pixel to a coordinate, drawn on with a whole-pixel move,
// no clip of the painter's own, fully opaque.
std::optional<PictureRows> DirectTarget(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* target = static_cast<QImage*>(engine->paintDevice());
    const std::optional<QPoint> move = WholePixelMove(painter.deviceTransform());
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (!IsPlain32(*target) || target->devicePixelRatio() != 1.0 || painter.hasClipping() || painter.opacity() != 1.0 ||
        (mode != QPainter::CompositionMode_Source && mode != QPainter::CompositionMode_SourceOver) || !move) {
        return std::nullopt;
    }
    return PictureRows{target->bits(), target->bytesPerLine(), *move, target->rect()};
}

} // namespace

void DrawImagePart(QPainter& painter, const QRect& target, const QImage& picture, const QRect& source)
{
    if (target.size() != source.size()) {
        painter.drawImage(target, picture, source);
        return;
    }
    // Unscaled: drawn at a point, which takes Qt's plain row copy.
    const bool small = static_cast<qint64>(target.width()) * target.height() <= kSmallArea;
    const int band = small ? kBandRows : target.height();
    for (int top = 0; top < target.height(); top += band) {
        const int rows = std::min(band, target.height() - top);
        painter.drawImage(QPoint(target.x(), target.y() + top), picture,
                          QRect(source.x(), source.y() + top, source.width(), rows));
    }
}

void DrawImagePartIn(QPainter& painter, const QRegion& region, QPoint offset, const QRect& target,
                     const QImage& picture, const QRect& source)
{
    const QRect deviceTarget = target.translated(offset);
    for (const QRect& part : region.intersected(deviceTarget)) {
        const QPoint into = part.topLeft() - deviceTarget.topLeft();
        DrawImagePart(painter, part.translated(-offset), picture, QRect(source.topLeft() + into, part.size()));
    }
}

bool CopyImageRegionOnThreads(QPainter& painter, const QRegion& region, const QImage& picture)
{
    // An opaque picture only: its pixels are what a source-over copy would leave.
    if (picture.format() != QImage::Format_RGB32 || picture.devicePixelRatio() != 1.0 || AreaOf(region) <= kSmallArea) {
        return false;
    }
    const std::optional<PictureRows> target = DirectTarget(painter);
    if (!target) {
        return false;
    }
    const QPoint offset = target->offset;
    QRegion area = region.intersected(picture.rect()).translated(offset).intersected(target->bounds);
    const QRegion systemClip = painter.paintEngine()->systemClip();
    if (!systemClip.isEmpty()) {
        area &= systemClip;
    }
    const std::vector<QRect> rects(area.begin(), area.end());
    uchar* bits = target->bits;
    const qsizetype stride = target->stride;
    PaintThreads& threads = PaintThreads::Get();
    const std::size_t parts = threads.Count();
    // Part k copies the k-th share of every rectangle's rows: no two parts write the same row.
    threads.Run(parts, [&rects, &picture, bits, stride, offset, parts](std::size_t part) {
        for (const QRect& rect : rects) {
            const auto rows = static_cast<std::size_t>(rect.height());
            const int first = rect.top() + static_cast<int>(rows * part / parts);
            const int end = rect.top() + static_cast<int>(rows * (part + 1) / parts);
            const auto rowBytes = static_cast<std::size_t>(rect.width()) * sizeof(QRgb);
            for (int y = first; y < end; ++y) {
                std::memcpy(bits + y * stride + rect.left() * static_cast<qsizetype>(sizeof(QRgb)),
                            picture.constScanLine(y - offset.y()) + (rect.left() - offset.x()) * sizeof(QRgb),
                            rowBytes);
            }
        }
    });
    return true;
}

} // namespace pxr9::gui::detail
