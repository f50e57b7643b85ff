/*
 * Paints the shared panel face in two steps, fill first and border second, because the border lies
 * inside the same rectangle and a later fill would cover it.
 */
#include "tradelists/PanelFrame.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"

namespace pxr9::tradelists {

void PaintPanelFrame(CDC& dc, int width, int height, int backgroundSlot, int borderSlot)
{
    const CColorManager& colours = *CColorManager::GetInstance();
    const CRect local(0, 0, width, height);
    dc.FillSolidRect(&local, colours.GetColor(backgroundSlot));
    CBrush border(colours.GetColor(borderSlot));
    dc.FrameRect(&local, &border);
}

} // namespace pxr9::tradelists
