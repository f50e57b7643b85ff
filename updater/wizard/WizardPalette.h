#pragma once
// The wizard's colours in the terminal's two themes, so that the wizard the terminal starts looks
// like the terminal: its title band, dialog face and texts are the shell's own colours.

#include "platform/core/WinTypes.h"

namespace pxr9::updater {

struct WizardPalette
{
    COLORREF background; // the dialog face
    COLORREF titleBand;  // the painted title bar
    COLORREF titleText;
    COLORREF text;         // status line and label
    COLORREF frame;        // window edge, progress frame, toggle and button frames
    COLORREF barFill;      // the empty part of the progress bar
    COLORREF barDone;      // the done part
    COLORREF elementHover; // minimise and toggle under the mouse
    COLORREF closeHover;
    COLORREF buttonFace;
    COLORREF buttonPressed;
    COLORREF buttonText;
    COLORREF buttonTextDisabled;
    COLORREF notesBackground;
};

// 0 (and any value but 1) the dark theme, 1 the light theme.
[[nodiscard]] const WizardPalette& WizardPaletteOf(int theme);

} // namespace pxr9::updater
