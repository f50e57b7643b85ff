#include "platform/gui/ImageBlit.h"

#include <algorithm>

namespace pxr9::gui::detail {
namespace {

// Qt splits a blit into threads from 96 spans on; 32 rows stay below that even when a complex
// clip cuts each row in two.
constexpr int kBandRows = 32;
// Areas above this are worth Qt's threads.
constexpr qint64 kSmallArea = 512 * 512;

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

} // namespace pxr9::gui::detail
