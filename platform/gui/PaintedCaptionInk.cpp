/*
 * Measures a caption by drawing it black on white off screen and collecting every pixel that is no
 * longer white. The drawing goes through DrawPaintedCaption on an adjusted copy, and the result is
 * moved back to the box's coordinates.
 */
#include "platform/gui/PaintedCaptionInk.h"

#include "platform/gui/ImageDC.h"
#include "platform/gui/PaintedCaptionDraw.h"

#include <QImage>
#include <QRect>

#include <algorithm>

namespace pxr9::gui {

CRect InkOfPaintedCaption(const PaintedCaption& caption)
{
    const CRect box = caption.box;
    // Room around the box for ink that leaves it on any side.
    const int margin = std::max(box.Height(), 16) * 2;
    // A box of 100 by 20 gets a margin of 40, so the picture is 180 by 100.
    QImage picture(box.Width() + 2 * margin, box.Height() + 2 * margin, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        detail::ImageDC dc(picture);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        constexpr UINT kElisions = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
        PaintedCaption placed = caption;
        placed.box = CRect(margin, margin, margin + box.Width(), margin + box.Height());
        placed.format = (caption.format & ~kElisions) | DT_NOCLIP;
        DrawPaintedCaption(dc, placed);
    }
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The mask ignores the alpha byte; a faint grey edge pixel counts as ink too.
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return {};
    // With box.left 10 and a margin of 40, ink at picture column 38 becomes 8, two pixels left of
    // the box.
    ink.translate(box.left - margin, box.top - margin);
    return CRect(ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1);
}

} // namespace pxr9::gui
