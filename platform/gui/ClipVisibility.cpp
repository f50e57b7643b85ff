/*
 * Maps a logical rectangle to device space and tests it against the clip region, else against the
 * picture's bounds.
 */
#include "platform/gui/ClipVisibility.h"

#include "platform/gui/DcState.h"

#include <QImage>
#include <QRegion>
#include <QTransform>

namespace pxr9::gui {

bool IsRectVisible(const CDC& dc, const RECT& logical)
{
    const detail::DcState& state = dc.State();
    // QRect's corners are inclusive, hence the - 1: left 0 and right 10 cover columns 0 to 9.
    const QRect area(QPoint(logical.left, logical.top), QPoint(logical.right - 1, logical.bottom - 1));
    if (area.isEmpty()) {
        return false;
    }
    const QRect device = state.Transform().mapRect(area);
    if (const std::optional<QRegion>& clip = state.EffectiveClip()) {
        return clip->intersects(device);
    }
    const QImage* image = state.Image();
    if (image == nullptr) {
        return true;
    }
    // A 200 pixel wide image at ratio 2 is tested as 100 units.
    const qreal ratio = image->devicePixelRatio();
    const QRect logicalBounds(0, 0, static_cast<int>(image->width() / ratio),
                              static_cast<int>(image->height() / ratio));
    return logicalBounds.intersects(device);
}

} // namespace pxr9::gui
