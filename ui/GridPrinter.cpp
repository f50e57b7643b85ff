/*
 * Runs a grid through its print callbacks on a printer DC, and lets the preview draw through the
 * same sequence.
 */
#include "ui/GridPrinter.h"

#include "ui/GridCtrl.h"
#include "ui/PrintInfo.h"

#include "platform/gui/DC.h"
#include "platform/gui/PrintPreview.h"

namespace pxr9::ui {

void PrintGridDocument(CGridCtrl& grid, CDC& printerDC, const CString& strTitle)
{
    CPrintInfo info;
    grid.OnBeginPrinting(&printerDC, &info);
    printerDC.StartDoc(strTitle);
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        // Set before OnPrint, because info carries the page number to it.
        info.m_nCurPage = page;
        printerDC.StartPage();
        grid.OnPrint(&printerDC, &info);
        printerDC.EndPage();
    }
    printerDC.EndDoc();
    grid.OnEndPrinting(&printerDC, &info);
}

bool PreviewGrid(CGridCtrl& grid, CWnd* pOwner, const CString& strTitle)
{
    // The callback holds the grid and title by reference, so both must outlive its last call.
    return pxr9::gui::ShowPrintPreview(pOwner, strTitle,
                                       [&grid, &strTitle](CDC& dc) { PrintGridDocument(grid, dc, strTitle); });
}

} // namespace pxr9::ui
