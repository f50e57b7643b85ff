#pragma once
// CImageAreaDC: a DC over one rectangle of another DC's picture. It shares the picture's pixels
// (nothing is copied), draws in the other DC's logical coordinates at the picture's resolution,
// and cannot draw outside the rectangle (and the other DC's clip box): its picture is a view of
// just those pixels, with a painter of its own. Made and destroyed on the UI thread; in between,
// while nothing else draws on the picture, area DCs over rectangles that do not overlap may each
// draw on a thread of their own (see PaintThreads), with the fonts, pens and brushes selected
// into them on the UI thread.

#include "platform/gui/DC.h"

#include <QImage>

class CImageAreaDC final : public CDC
{
public:
    // Over `area` (logical) of `whole`'s picture; draws nothing (IsUsable false) where `whole`
    // draws on no picture, scales or rotates, or the area is empty.
    CImageAreaDC(CDC& whole, const CRect& area);
    // Ends the painter before the view it paints on goes.
    ~CImageAreaDC() override;
    CImageAreaDC(const CImageAreaDC&) = delete;
    CImageAreaDC& operator=(const CImageAreaDC&) = delete;

    [[nodiscard]] bool IsUsable() const { return !m_view.isNull(); }

private:
    QImage m_view; // the area's pixels of the whole picture, in place
};
