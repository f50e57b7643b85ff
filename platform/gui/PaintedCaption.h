#pragma once
// A window that paints its own caption says where it goes, so that what a reader sees can be
// measured as it is drawn (a text wider or taller than its box is cut): the text, the font it is
// drawn in (null: the DC's default font), the box and the DrawText format it is drawn with, and the
// extra spacing between characters.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CFont;

namespace pxr9::gui {

struct PaintedCaption
{
    CString text;
    CFont* font = nullptr;
    CRect box;
    UINT format = 0;
    int charSpacing = 0;
};

class IPaintedCaption
{
public:
    virtual ~IPaintedCaption() = default;
    // The caption as the window paints it now (an empty text: none).
    [[nodiscard]] virtual PaintedCaption GetPaintedCaption() const = 0;
};

} // namespace pxr9::gui
