#pragma once
// Prints a grid the way a host view's print architecture does: begin printing (which lays out
// the pages), every page, end printing — on a printer DC, or into the print preview.

#include "platform/core/CString.h"

class CDC;
class CGridCtrl;
class CWnd;

namespace pxr9::ui {

// Draws the grid's whole document on the printer DC (StartDoc ... EndDoc).
void PrintGridDocument(CGridCtrl& grid, CDC& printerDC, const CString& strTitle);
// Shows the grid's pages in the print preview; true when the user printed them.
bool PreviewGrid(CGridCtrl& grid, CWnd* pOwner, const CString& strTitle);

} // namespace pxr9::ui
