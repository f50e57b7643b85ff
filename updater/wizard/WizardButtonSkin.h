#pragma once
// The skin picture of the wizard's four buttons, drawn in the wizard's palette: four faces of
// 72 x 22 stacked (normal, hover or pressed, hover and pressed, disabled), each with a frame and
// magenta (the transparent colour) in its corners, so the rounded edge shows the dialog behind.

#include "updater/wizard/WizardPalette.h"

class CBitmap;

namespace pxr9::updater {

inline constexpr int kButtonSkinWidth = 72;
inline constexpr int kButtonSkinStateHeight = 22;

// Draws the skin into `skin` (made anew); false when the picture cannot be made.
bool MakeWizardButtonSkin(CBitmap& skin, const WizardPalette& palette);

} // namespace pxr9::updater
