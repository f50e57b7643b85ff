#pragma once
// The look of the quote board's dialog lists (contract specifications, product chooser): the
// shared read-only list set-up with the theme's header, row and line colours.

#include "platform/core/CString.h"

#include <vector>

class CGridCtrl;

namespace pxr9::quotes {

// Sets the grid up as a read-only list with one title row holding the titles.
void StyleListGrid(CGridCtrl& grid, const std::vector<CString>& titles);
// Gives every cell of the row the theme's row colours.
void ColourListRow(CGridCtrl& grid, int row);

} // namespace pxr9::quotes
