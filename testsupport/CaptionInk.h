#pragma once
// How wide a painted caption's ink is: its text drawn light on dark in its font and format, the
// way the window draws it, so that a test sees what the format makes of the text ("W&R" drawn
// whole, or as "WR" with the R underlined).

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintedCaptionDraw.h"

namespace pxr9::gui::testing {

// How many columns the caption's ink spans, drawn at the left of its own box.
[[nodiscard]] inline int InkWidth(pxr9::gui::PaintedCaption caption)
{
    caption.box.OffsetRect(-caption.box.left, -caption.box.top);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, caption.box.Width(), caption.box.Height());
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&caption.box, RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    pxr9::gui::DrawPaintedCaption(dc, caption);
    int first = -1;
    int last = -1;
    for (int x = 0; x < caption.box.Width(); ++x) {
        for (int y = 0; y < caption.box.Height(); ++y) {
            if (GetRValue(dc.GetPixel(x, y)) > 128) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    dc.SelectObject(previous);
    return first < 0 ? 0 : last - first + 1;
}

// The caption with another text, drawn as it stands.
[[nodiscard]] inline pxr9::gui::PaintedCaption PlainCaption(pxr9::gui::PaintedCaption caption, const CString& text)
{
    caption.text = text;
    caption.format |= DT_NOPREFIX;
    return caption;
}

} // namespace pxr9::gui::testing
