#pragma once
// The colours of the standard controls (scroll bars, spin buttons, date and month pickers, list
// boxes and views, menus, tool tips, check and radio boxes, edits, combo boxes, tabs). They are
// Qt widgets drawn by one style from one palette: applying a set of colours repaints every control
// of the program in them, so a dark window holds no light control.

#include "platform/core/WinTypes.h"

namespace pxr9::gui {

struct ControlColours
{
    COLORREF window;          // control faces and backgrounds (scroll bar troughs, menus, tabs)
    COLORREF windowText;      // text on `window`
    COLORREF base;            // fields: edits, lists, calendars, check box squares
    COLORREF alternateBase;   // every other row of a list
    COLORREF text;            // text on `base`
    COLORREF button;          // buttons, scroll bar handles, spin arrows
    COLORREF buttonText;      // text and arrows on `button`
    COLORREF highlight;       // selection
    COLORREF highlightedText; // text on `highlight`
    COLORREF toolTipBase;
    COLORREF toolTipText;
    COLORREF disabledText;
    COLORREF edge;           // frames and separators; the shadow line of a raised edge
    COLORREF edgeHighlight;  // the lit outer line of a raised edge
    COLORREF edgeLight;      // the lit inner line of a raised edge
    COLORREF edgeDarkShadow; // the dark outer line of a raised edge
};

// The light colours the controls have until a theme is applied.
[[nodiscard]] ControlColours LightControlColours();

// The colours applied last (the light ones before any). GetSysColor answers from them, so code
// written against the system colours paints in the theme.
[[nodiscard]] const ControlColours& CurrentControlColours();

// Gives every standard control, present and to come, these colours.
void ApplyControlColours(const ControlColours& colours);

} // namespace pxr9::gui
