#pragma once
// Copies parts of a picture with a painter. Qt hands a blit of more than about a hundred rows to
// its painting threads; waking them costs more than copying a small area (the one-pixel column of
// a cross-hair), so small unscaled copies are drawn in bands short enough to stay on the calling
// thread. Large copies keep Qt's threads. The pixels drawn are the same either way. A large
// region of many rectangles (the rows a list changed) is copied on the paint threads instead.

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

// Copies the picture's pixels inside the region (painter coordinates, one picture pixel to a
// coordinate) straight into the painter's image, the rows of each rectangle shared out among the
// paint threads. Only where the painter draws on a plain 32-bit image (a raster backing store)
// with a whole-pixel move, no clip of its own and an opaque copy, from a plain 32-bit picture, and
// only for a region large enough to be worth the threads: false, with nothing written, where it
// does not (the caller draws with the painter). The device's system clip is kept: a widget's
// opaque children keep their pixels.
bool CopyImageRegionOnThreads(QPainter& painter, const QRegion& region, const QImage& picture);

} // namespace pxr9::gui::detail
