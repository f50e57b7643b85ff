#pragma once
// Copies parts of a picture with a painter. Qt hands a blit of more than about a hundred rows to
// its painting threads; waking them costs more than copying a small area (the one-pixel column of
// a cross-hair), so small unscaled copies are drawn in bands short enough to stay on the calling
// thread. Large copies keep Qt's threads. The pixels drawn are the same either way.

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace pxr9::gui::detail {

// Draws the source rectangle (picture pixels) into the target rectangle (painter coordinates).
void DrawImagePart(QPainter& painter, const QRect& target, const QImage& picture, const QRect& source);

// The same for an unscaled copy whose target lies at `offset` in the painter's device: only the
// parts of the target inside the region (device coordinates) are copied, each as a rectangle of
// its own. Nothing else of the target is touched.
void DrawImagePartIn(QPainter& painter, const QRegion& region, QPoint offset, const QRect& target,
                     const QImage& picture, const QRect& source);

} // namespace pxr9::gui::detail
