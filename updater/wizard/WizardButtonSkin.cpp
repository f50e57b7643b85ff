/*
 * Paints the button states one below another into a single bitmap through a memory device context.
 * The order of the faces array fixes which row belongs to which state, so it must match the order
 * in which the button reads them.
 */
#include "updater/wizard/WizardButtonSkin.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <algorithm>
#include <array>

namespace pxr9::updater {
namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// A colour moved towards white (positive step) or black (negative) by `step` of 255.
COLORREF Shade(COLORREF colour, int step)
{
    // Clamping keeps a channel within a byte: 240 + 24 stops at 255 instead of wrapping to 8.
    const auto move = [step](int channel) { return std::clamp(channel + step, 0, 255); };
    return RGB(move(GetRValue(colour)), move(GetGValue(colour)), move(GetBValue(colour)));
}

} // namespace

bool MakeWizardButtonSkin(CBitmap& skin, const WizardPalette& palette)
{
    constexpr int kStates = 4;
    skin.DeleteObject();
    if (!skin.CreateCompatibleBitmap(nullptr, kButtonSkinWidth, kButtonSkinStateHeight * kStates))
        return false;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* previous = dc.SelectObject(&skin);
    // Normal, under the mouse (or held), held under the mouse, disabled.
    const std::array<COLORREF, kStates> faces{palette.buttonFace, Shade(palette.buttonFace, 24), palette.buttonPressed,
                                              palette.background};
    for (int state = 0; state < kStates; ++state) {
        // State 2 covers rows 44 to 65, as the rectangle's bottom, 66, is exclusive.
        const CRect face(0, state * kButtonSkinStateHeight, kButtonSkinWidth, (state + 1) * kButtonSkinStateHeight);
        dc.FillSolidRect(&face, faces[static_cast<std::size_t>(state)]);
        dc.Draw3dRect(&face, palette.frame, palette.frame);
        // The corners are set after the frame, which would otherwise cover them.
        for (const CPoint corner : {face.TopLeft(), CPoint(face.right - 1, face.top),
                                    CPoint(face.left, face.bottom - 1), CPoint(face.right - 1, face.bottom - 1)})
            dc.SetPixel(corner, kTransparent);
    }
    // A bitmap can be selected into only one device context at a time, so it is released before
    // the caller uses it.
    dc.SelectObject(previous);
    return true;
}

} // namespace pxr9::updater
