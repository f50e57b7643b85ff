#pragma once
// The look the account binding dialogs and the phone account chooser share: the dialog font
// (宋体, 12 pixels), the theme's dialog background with the prompt in the dialog text colour, and
// the confirm and cancel buttons drawn from the theme's button picture with their captions in the
// colour the dialog names. UI thread only.

#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "ui/PngButtonEx.h"
#include "ui/ThemeSlots.h"

namespace pxr9::login {

// Theme colours of the dialogs: the dialog background, the prompt and the account rows in the
// dialog text colour; the buttons' captions in the dialog text colour, except in the dialogs that
// offer a choice of accounts, whose captions take the chooser's button colour.
inline constexpr int kBindBackgroundColour = ui::theme::kDialogBackground;
inline constexpr int kBindTextColour = ui::theme::kDialogText;
inline constexpr int kChooserCaptionColour = ui::theme::kChooserButtonText;

// Creates the dialogs' font.
void CreateBindFont(CFont& font);

// Creates the push button with its caption, posting the message when clicked, and skins it: the
// theme's button picture (three states), the font, the dialog background and the caption in the
// colour of the theme slot.
void CreateBindButton(CPngButtonEx& button, CWnd& parent, const CString& caption, UINT id, UINT message, CFont& font,
                      int captionColour);

// Paints the window's client area: the dialog background and the prompt's lines in the box.
void PaintBindFace(CWnd& window, CFont& font, const CString& prompt, const CRect& promptBox);

} // namespace pxr9::login
