/*
 * Builds one colour set per theme, partly from the shell's colours and partly from fixed values.
 * Both sets are made on the first request and then shared by reference.
 */
#include "updater/wizard/WizardPalette.h"

#include "foundation/ShellColors.h"

namespace pxr9::updater {

namespace {

using foundation::ShellColor;
using foundation::ShellColorOf;

WizardPalette MakePalette(bool light)
{
    WizardPalette palette{};
    palette.background = ShellColorOf(ShellColor::DialogBackground, light);
    palette.titleBand = ShellColorOf(ShellColor::TitleBar, light);
    palette.titleText = ShellColorOf(ShellColor::TitleText, light);
    palette.text = ShellColorOf(ShellColor::DialogText, light);
    palette.frame = light ? RGB(185, 196, 203) : RGB(88, 88, 88);
    palette.barFill = ShellColorOf(ShellColor::Toolbar, light);
    palette.barDone = light ? RGB(41, 121, 201) : RGB(58, 138, 218);
    palette.elementHover = ShellColorOf(ShellColor::MenuHover, light);
    palette.closeHover = RGB(232, 17, 35);
    // The light face equals barFill, while the dark one takes the status bar's colour.
    palette.buttonFace = ShellColorOf(light ? ShellColor::Toolbar : ShellColor::StatusBar, light);
    palette.buttonPressed = ShellColorOf(ShellColor::MenuHover, light);
    palette.buttonText = ShellColorOf(ShellColor::DialogText, light);
    palette.buttonTextDisabled = light ? RGB(150, 150, 150) : RGB(110, 110, 110);
    palette.notesBackground = light ? RGB(255, 255, 255) : ShellColorOf(ShellColor::Toolbar, light);
    return palette;
}

} // namespace

const WizardPalette& WizardPaletteOf(int theme)
{
    // Function-local statics are initialised once, even when threads race, and live until the
    // program ends, so a window may keep the returned reference for its whole life.
    static const WizardPalette dark = MakePalette(false);
    static const WizardPalette light = MakePalette(true);
    return theme == 1 ? light : dark;
}

} // namespace pxr9::updater
