/*
 * Dresses a button in one pass from the current style flag and the shell colours; a later style
 * change needs another call.
 */
#include "app/DialogButtonSkin.h"

#include "app/ShellColors.h"

#include "foundation/Config.h"
#include "ui/PngButtonEx.h"

namespace pxr9::app {

void SkinDialogButton(CPngButtonEx& button, CFont* font, unsigned whitePicture, unsigned darkPicture)
{
    constexpr int kStates = 3;
    const bool white = CConfig::GetInstance()->IsWhiteStyle();
    button.SetImageResource(white ? whitePicture : darkPicture, kStates);
    // Only the pointer is stored, so the font must outlive the button.
    button.m_pFont = font;
    button.m_crText = GetShellColor(ShellColor::DialogText);
    button.m_crTextDisabled = button.m_crText;
    button.m_crBk = GetShellColor(ShellColor::DialogBackground);
    button.m_crPressedBk = button.m_crBk;
}

} // namespace pxr9::app
