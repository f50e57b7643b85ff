#pragma once
// The face the quote board's dialogs (product lookup and chooser, column and block editors, block
// name) paint under their controls, in the current theme.

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"

#include <initializer_list>

class CDC;
class CFont;

namespace pxr9::quotes {

// The colour of a slot of the current theme's colour table.
[[nodiscard]] COLORREF ThemeSlot(int slot);

struct DialogLabel
{
    CString text;
    CRect rect;
};

// Fills `client` with the dialog background, frames each of `framed` one pixel outside it in the
// grid-line colour, and draws each label on one line in `font` (an ellipsis when it is too long).
void PaintDialogFace(CDC& dc, const CRect& client, CFont& font, std::initializer_list<CRect> framed,
                     std::initializer_list<DialogLabel> labels);

} // namespace pxr9::quotes
