/*
 * Gives self-painted buttons a common caption font and a face that needs no bitmap, both written
 * into objects the caller owns.
 */
#include "ui/skinned/ButtonFace.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

namespace pxr9::ui {

void CreateButtonFont(CFont& font)
{
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

void DrawPlainFace(CDC& dc, const CRect& rect, FaceState state)
{
    // The normal state keeps this starting value; the switch replaces it for the others.
    COLORREF fill = RGB(60, 60, 60);
    switch (state) {
    case FaceState::Hover:
        fill = RGB(90, 90, 90);
        break;
    case FaceState::Pressed:
        fill = RGB(40, 40, 40);
        break;
    case FaceState::Disabled:
        fill = RGB(247, 243, 247);
        break;
    case FaceState::Normal:
        break;
    }
    // The fill covers the whole rectangle, edge included, so the frame has to be drawn after it.
    dc.FillSolidRect(&rect, fill);
    CBrush frame(state == FaceState::Disabled ? RGB(206, 203, 206) : RGB(159, 159, 159));
    dc.FrameRect(&rect, &frame);
}

} // namespace pxr9::ui
