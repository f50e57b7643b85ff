#include "tradelists/PanelFrame.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"

namespace pxr9::tradelists {
namespace {

// Colour slots of the theme table.
constexpr int kBackgroundSlot = 91;
constexpr int kBorderSlot = 170;

} // namespace

void PaintPanelFrame(CDC& dc, int width, int height)
{
    const CColorManager& colours = *CColorManager::GetInstance();
    const CRect local(0, 0, width, height);
    dc.FillSolidRect(&local, colours.GetColor(kBackgroundSlot));
    CBrush border(colours.GetColor(kBorderSlot));
    dc.FrameRect(&local, &border);
}

} // namespace pxr9::tradelists
