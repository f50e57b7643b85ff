/*
 * Answers a system colour number from the current control colours where the theme supplies one,
 * and from a fixed value otherwise. The palette is looked up on each call, so a caller that keeps
 * the result must ask again after the theme changes.
 */
#include "platform/gui/GdiTypes.h"

#include "platform/gui/ControlTheme.h"

// The entries a theme gives come from the applied control colours (the light ones are the Windows
// defaults); the rest keep the Windows values.
COLORREF GetSysColor(int index)
{
    const pxr9::gui::ControlColours& colours = pxr9::gui::CurrentControlColours();
    switch (index) {
    case COLOR_SCROLLBAR:
        return RGB(200, 200, 200);
    case COLOR_BACKGROUND:
        return RGB(0, 0, 0);
    case COLOR_WINDOW:
        return colours.base;
    case COLOR_WINDOWFRAME:
        return RGB(100, 100, 100);
    case COLOR_WINDOWTEXT:
        return colours.text;
    case COLOR_BTNTEXT:
        return colours.buttonText;
    case COLOR_INFOTEXT:
        return colours.toolTipText;
    case COLOR_HIGHLIGHT:
        return colours.highlight;
    case COLOR_HIGHLIGHTTEXT:
        return colours.highlightedText;
    case COLOR_BTNHIGHLIGHT:
        return colours.edgeHighlight;
    // Button faces take the palette's window colour, while COLOR_WINDOW takes base; the names
    // cross over.
    case COLOR_BTNFACE:
        return colours.window;
    case COLOR_BTNSHADOW:
        return colours.edge;
    case COLOR_GRAYTEXT:
        return colours.disabledText;
    case COLOR_3DDKSHADOW:
        return colours.edgeDarkShadow;
    case COLOR_3DLIGHT:
        return colours.edgeLight;
    case COLOR_INFOBK:
        return colours.toolTipBase;
    // COLOR_BACKGROUND is black too, so black does not prove the number unknown.
    default:
        return RGB(0, 0, 0);
    }
}
