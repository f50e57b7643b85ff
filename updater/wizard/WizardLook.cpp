/*
 * Supplies the shared font and icon settings, so that the updater's windows match without
 * repeating them.
 */
#include "updater/wizard/WizardLook.h"

#include "platform/gui/Font.h"
#include "platform/gui/WindowIcon.h"

namespace pxr9::updater {

namespace {

// The terminal's icon among the program's built-in resources.
constexpr const wchar_t* kWindowIcon = L":/updater/main.ico";

} // namespace

void CreateWizardFont(CFont& font, WizardFont kind)
{
    const int height = kind == WizardFont::Button ? 12 : 13;
    const int weight = kind == WizardFont::Bold ? 700 : 400;
    font.DeleteObject();
    // A negative height sets the size of the characters, not of the cell with its leading.
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, 0, 136, 0, 0, 2, 0x20, L"宋体");
}

void SetWizardWindowIcon(CWnd& window)
{
    pxr9::gui::SetWindowIconFile(window, kWindowIcon);
}

} // namespace pxr9::updater
