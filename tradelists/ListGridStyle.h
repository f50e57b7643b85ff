#pragma once
// What every list of the positions panel does to its grid: the row look after rows came or went
// (the theme's alternating rows, cleared text colours), the colour of a signed amount and of a
// price against its open price, and texts set from language ids. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

// Re-applies the theme's row look to every row; text colours go back to the row colour.
void RestyleRows(WgtDll::CGridCtrl2& grid);
// The rise, fall or flat colour of a signed amount, made just dark (light theme) or light (dark
// theme) enough to read at 4.5 : 1 on the lists' row backgrounds.
[[nodiscard]] COLORREF SignedColour(double value);
// Sets a cell's text colour and redraws the cell when it changed; true when it changed.
bool SetCellColour(WgtDll::CGridCtrl2& grid, int row, int column, COLORREF colour);
// Colours a cell by the sign of the number its text reads (strictly: no tolerance band).
void ColourCellBySign(WgtDll::CGridCtrl2& grid, int row, int column);
// The number a cell's text reads (0 for an empty or dashed cell).
[[nodiscard]] double CellNumber(const WgtDll::CGridCtrl2& grid, int row, int column);
// The language text of the id; empty for 0.
[[nodiscard]] CString ListText(int textId);
// Sets a cell's text and redraws the cell when it changed; true when it changed.
bool SetCellText(WgtDll::CGridCtrl2& grid, int row, int column, const CString& text);
// Sets a cell's text and text colour and redraws the cell once when either changed; true when
// one changed.
bool SetCellTextAndColour(WgtDll::CGridCtrl2& grid, int row, int column, const CString& text, COLORREF colour);

} // namespace pxr9::tradelists
