#pragma once
// The look of the quote board's dialog lists (contract specifications, product chooser): the
// shared read-only list set-up with the theme's header, row and line colours, and the themed tab
// bar of its dialogs (product chooser, column editor).

#include "platform/core/CString.h"

#include <vector>

class CFont;
class CGridCtrl;
class CTabCtlBarEx;

namespace pxr9::quotes {

// Sets the grid up as a read-only list with one title row holding the titles.
void StyleListGrid(CGridCtrl& grid, const std::vector<CString>& titles);
// Gives every cell of the row the theme's row colours and its selection colour.
void ColourListRow(CGridCtrl& grid, int row);
// Gives a tab bar not created yet the dialog's font, the theme's colours and tabs of a fixed width
// that post `selectMessage` to the dialog.
void StyleDialogTabBar(CTabCtlBarEx& bar, CFont& font, UINT selectMessage, int tabWidth);

} // namespace pxr9::quotes
