#pragma once
// What the updater's windows share of the wizard's look besides its colours (WizardPalette.h) and
// its button skin (WizardButtonSkin.h): the fonts and the window icon.

class CFont;
class CWnd;

namespace pxr9::updater {

enum class WizardFont
{
    Text,   // 13-pixel "宋体": status lines and messages
    Bold,   // the same, bold: the title line and labels
    Button, // 12-pixel "宋体": button captions
};

// Creates `font` (anew) as the wizard's font of that kind.
void CreateWizardFont(CFont& font, WizardFont kind);

// The terminal's icon, large and small, for the title bar, the task bar and the window switcher.
// It is built into the program: a real update runs from a temporary copy without img/.
void SetWizardWindowIcon(CWnd& window);

} // namespace pxr9::updater
