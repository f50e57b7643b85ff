#pragma once
// Drawing a text from the description a window gives of it (pxr9::gui::PaintedCaption), so that
// what the window paints and what it reports are one and the same.

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaption.h"

namespace pxr9::gui {

// A window's fonts are selected into a DC by pointer; a caption only names the font.
[[nodiscard]] inline CFont* NamedFont(const CFont& font)
{
    return const_cast<CFont*>(&font);
}

// Draws the caption's text in its font (the DC's own when it names none), box and format; the
// caption asks for no extra spacing between characters.
inline void DrawPaintedCaption(CDC& dc, const PaintedCaption& caption)
{
    CFont* previous = caption.font != nullptr ? dc.SelectObject(caption.font) : nullptr;
    CRect box = caption.box;
    dc.DrawText(caption.text, &box, caption.format);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

} // namespace pxr9::gui
