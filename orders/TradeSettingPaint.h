#pragma once
// The look the trade settings window and its pages share: the page fill, the headers and choice
// texts beside the radios (the radios are only marks; their texts are painted by the page), the
// page's bottom line and the radios' skin. Colours come from the theme's dialog roles. UI thread.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CDC;
class CRadioEx;

namespace pxr9::orders {

[[nodiscard]] COLORREF SettingBackground();
[[nodiscard]] COLORREF SettingText();
void FillSettingPage(CDC& dc, const CRect& client);
// A header at the label's rectangle widened by `widen` and 30 pixels higher, bold.
void DrawSettingHeader(CDC& dc, const CString& text, const CRect& label, int widen);
// The text of a radio, from the radio's right edge, `width` wide.
void DrawSettingChoice(CDC& dc, const CString& text, const CRect& radio, int width);
// The line along the bottom of the client shrunk by 12 pixels at the sides and 8 at top and bottom.
void DrawSettingPageLine(CDC& dc, const CRect& client);
void StyleSettingRadio(CRadioEx& radio);

} // namespace pxr9::orders
