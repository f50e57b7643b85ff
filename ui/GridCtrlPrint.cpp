// CGridCtrl: printing in pages, with a header (the window's caption and the program's title), a
// footer (page number and date), and the fixed rows and columns repeated on every page.

#include "ui/GridCtrl.h"

#include "ui/PrintInfo.h"

#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/gui/Pen.h"

#include <algorithm>

namespace {

// Measures the grid once per print job and then draws any page from that stored layout.
// OnBeginPrinting creates the printer font and fills m_printPages, which OnPrint relies on for
// scaling and page starts; OnEndPrinting frees the font. For each page OnPrint sets m_nPrintRow
// and m_nPrintColumn, and the cell printing methods read them to know where the page begins.
// Between the parts of a page OnPrint moves the window origin, so header, grid and footer each
// draw in coordinates starting at (0, 0).
constexpr UINT kPrintTitleTextId = 0xE000;
constexpr const wchar_t* kCharacterSample = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kSampleLength = 52;
constexpr UINT kLineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The printer font, and its bold twin for the header and footer.
void CreatePrinterFont(CFont& font, LONG weight)
{
    // A negative height asks for a character height of 10 logical units rather than a cell height,
    // so the size on paper follows the mapping mode in force.
    font.CreateFont(-10, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

// The first index past the run from `first` (below `count`) whose extents, added up, stay within
// `limit`: the rows or columns that fit on a page.
template <class Extent>
int EndOfFitting(int first, int count, int limit, Extent extent)
{
    int used = 0;
    int index = first;
    for (; index < count; ++index) {
        // Negative extents count as zero, so they can't win back space already used. With a limit
        // of 100 and extents 40, 50 and 30, the sums are 40, 90 and 120, and the result is first +
        // 2.
        used += std::max(extent(index), 0);
        if (used > limit) {
            break;
        }
    }
    // Equals first when the very first extent is over the limit, and count when everything fits.
    return index;
}

} // namespace

// Both device contexts are needed because the layout takes the resolution of the printer and of
// the screen, the grid's row and column sizes being screen sizes. If a context is missing, the
// method returns before touching the font or the stored layout.
void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr) {
        return;
    }
    CDC* pScreenDC = GetDC();
    if (pScreenDC == nullptr) {
        return;
    }
    // Drops any font left from an earlier job so that the member can be created anew.
    m_PrinterFont.DeleteObject();
    CreatePrinterFont(m_PrinterFont, FW_NORMAL);
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    const CSize sample = pDC->GetTextExtent(CString(kCharacterSample));

    pxr9::ui::GridPrintMeasures measures;
    measures.paper = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    measures.printerDpi = CSize(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    measures.screenDpi = CSize(pScreenDC->GetDeviceCaps(LOGPIXELSX), pScreenDC->GetDeviceCaps(LOGPIXELSY));
    measures.character = CSize(sample.cx / kSampleLength, sample.cy);
    measures.totalColumnWidth = GetVirtualWidth();
    measures.fixedColumnWidth = GetFixedColumnWidth();
    measures.fixedRowHeight = GetFixedRowHeight();
    // Only the rows and columns after the fixed ones go into the lists, so index 0 means row
    // m_nFixedRows. Those without height or width stay in as zero, which keeps list positions in
    // step with grid indexes.
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        measures.rowHeights.push_back(std::max(GetRowHeight(row), 0));
    }
    for (int col = m_nFixedCols; col < m_nCols; ++col) {
        measures.columnWidths.push_back(std::max(GetColumnWidth(col), 0));
    }
    m_printPages = pxr9::ui::LayoutPrintPages(m_printSettings, measures);
    pInfo->SetMaxPage(static_cast<UINT>(m_printPages.pageCount));
    pInfo->m_nCurPage = 1;
    ReleaseDC(pScreenDC);
    // Only the selection is undone here; m_PrinterFont itself stays alive for OnPrint.
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr) {
        return;
    }
    const CSize character = m_printPages.character;
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    // The mode has to be set before the extents, which fixed-scale modes ignore. From here on the
    // logical page is stretched over the whole printable area.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_printPages.logical.cx, m_printPages.logical.cy);
    pDC->SetViewportExt(m_printPages.paper.cx, m_printPages.paper.cy);
    // A negative origin moves the drawing to the right: with a margin of 4 characters, each 50
    // units wide, the origin is -200 and logical x = 0 lands 200 units in from the edge.
    const int left = -m_printSettings.leftMargin * character.cx;
    pDC->SetWindowOrg(left, 0);

    pInfo->m_rectDraw =
        CRect(0, 0, m_printPages.logical.cx - m_printPages.marginWidth, m_printSettings.headerLines * character.cy);
    PrintHeader(pDC, pInfo);
    // Logical (0, 0) is now the top-left corner of the grid on the page.
    pDC->SetWindowOrg(left, -(m_printSettings.headerLines + m_printSettings.gap) * character.cy);

    // Page numbers start at 1 and are split into a row page and a column page. Clamping holds a
    // number outside the layout to the nearest page: with 3 row starts, a row page of 5 becomes 2.
    const auto page = static_cast<int>(pInfo->m_nCurPage);
    const int rowPage =
        std::clamp(m_printPages.RowPageOf(page), 0, static_cast<int>(m_printPages.rowPageStarts.size()) - 1);
    const int columnPage =
        std::clamp(m_printPages.ColumnPageOf(page), 0, static_cast<int>(m_printPages.columnPageStarts.size()) - 1);
    // The starts count from the first row or column that isn't fixed, so the fixed count is added
    // back: with 2 fixed rows, a start of 30 is grid row 32. Both members must be set before the
    // three print calls below.
    m_nPrintRow = m_nFixedRows + m_printPages.rowPageStarts[static_cast<std::size_t>(rowPage)];
    m_nPrintColumn = m_nFixedCols + m_printPages.columnPageStarts[static_cast<std::size_t>(columnPage)];
    PrintFixedColumns(pDC, pInfo);
    PrintFixedRows(pDC, pInfo);
    PrintBodyCells(pDC);

    pInfo->m_rectDraw =
        CRect(0, 0, m_printPages.logical.cx - m_printPages.marginWidth, m_printSettings.footerLines * character.cy);
    // Puts logical y = 0 at the top of the footer strip. With a page 6000 units high and 2 footer
    // lines of 100, the origin is -5800, so the strip runs from 5800 to 6000.
    pDC->SetWindowOrg(left, m_printSettings.footerLines * character.cy - m_printPages.logical.cy);
    PrintFooter(pDC, pInfo);
    pDC->SetWindowOrg(0, 0);
    pDC->SelectObject(pOldFont);
}

// Each cell draws only its bottom and right edges, and its neighbours above and to the left supply
// the others. bTop and bLeft are for cells at the edge without such a neighbour, and have an
// effect only together with bHorz and bVert respectively. LineTo leaves out its end point, hence
// the + 1.
void CGridCtrl::DrawPrintCellLines(CDC* pDC, const CRect& rect, bool bHorz, bool bVert, bool bTop, bool bLeft)
{
    if (bHorz) {
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right + 1, rect.bottom);
        if (bTop) {
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.right + 1, rect.top);
        }
    }
    if (bVert) {
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom + 1);
        if (bLeft) {
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.left, rect.bottom + 1);
        }
    }
}

// Depends on m_nPrintRow, which OnPrint sets for the page. Fixed rows aren't counted against
// pageHeight.
int CGridCtrl::PrintedRowsEnd() const
{
    return EndOfFitting(m_nPrintRow, m_nRows, m_printPages.pageHeight, [this](int row) { return GetRowHeight(row); });
}

int CGridCtrl::PrintedColumnsEnd() const
{
    return EndOfFitting(m_nPrintColumn, m_nCols, m_printPages.pageWidth,
                        [this](int col) { return GetColumnWidth(col); });
}

void CGridCtrl::PrintCellArea(CDC* pDC, int nRow, int nCol, const CRect& area, bool bHorz, bool bVert)
{
    CGridCellBase* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr || area.IsRectEmpty()) {
        return;
    }
    // The area excludes its right and bottom edges, while the lines are drawn on the last unit
    // inside. An area from 0 to 50 gives a right line at 49, and the next cell starts at 50
    // without overlapping it.
    const CRect rect(area.left, area.top, area.right - 1, area.bottom - 1);
    pCell->PrintCell(pDC, nRow, nCol, rect);
    DrawPrintCellLines(pDC, rect, bHorz, bVert, nRow == m_nPrintRow, nCol == 0);
}

void CGridCtrl::PrintBodyCells(CDC* pDC)
{
    const bool horz = (m_nGridLines & (GVL_FIXEDHORZ | GVL_HORZ)) != 0;
    const bool vert = (m_nGridLines & (GVL_FIXEDVERT | GVL_VERT)) != 0;
    const int rowsEnd = PrintedRowsEnd();
    const int columnsEnd = PrintedColumnsEnd();
    const int fixedColWidth = GetFixedColumnWidth();
    // The body starts below the fixed rows and to the right of the fixed columns, in the space
    // that PrintFixedRows and PrintFixedColumns fill.
    int top = GetFixedRowHeight();
    for (int row = m_nPrintRow; row < rowsEnd; ++row) {
        const int height = std::max(GetRowHeight(row), 0);
        int left = fixedColWidth;
        for (int col = m_nPrintColumn; col < columnsEnd; ++col) {
            const int width = std::max(GetColumnWidth(col), 0);
            PrintCellArea(pDC, row, col, CRect(left, top, left + width, top + height), horz, vert);
            left += width;
        }
        top += height;
    }
}

// Prints the cells of one fixed row from nFirstCol up to nStopCol. rect and bFirst are passed by
// reference so that a second call goes on where the first stopped: rect.left has moved past the
// printed columns, and bFirst is cleared once a cell has drawn the left border.
void CGridCtrl::PrintRowCells(int nFirstCol, int nStopCol, int nRow, CRect& rect, CDC* pDC, BOOL& bFirst)
{
    const bool horz = (m_nGridLines & GVL_FIXEDHORZ) != 0;
    const bool vert = (m_nGridLines & GVL_FIXEDVERT) != 0;
    int usedWidth = 0;
    for (int col = nFirstCol; col < nStopCol; ++col) {
        const int width = std::max(GetColumnWidth(col), 0);
        // Only columns that aren't fixed use up the page width, the same rule as in
        // PrintedColumnsEnd, so the headings stop at the same column as the body below them.
        if (col >= m_nFixedCols) {
            usedWidth += width;
            if (usedWidth > m_printPages.pageWidth) {
                break;
            }
        }
        rect.right = rect.left + width - 1;
        // A column without width leaves bFirst alone, so the left border goes to the first cell
        // that can be seen.
        if (CGridCellBase* pCell = GetCell(nRow, col); pCell != nullptr && width > 0) {
            pCell->PrintCell(pDC, nRow, col, rect);
            DrawPrintCellLines(pDC, rect, horz, vert, nRow == 0, bFirst != FALSE);
            bFirst = FALSE;
        }
        rect.left += width;
    }
}

void CGridCtrl::PrintFixedRows(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    int top = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        const int height = std::max(GetRowHeight(row), 0);
        if (height > 0) {
            CRect rect(0, top, 0, top + height - 1);
            BOOL first = TRUE;
            // The fixed columns come first, then the columns of this page, sharing one rect and
            // one flag so that the row is continuous.
            if (m_nPrintColumn >= m_nFixedCols) {
                PrintRowCells(0, m_nFixedCols, row, rect, pDC, first);
            }
            PrintRowCells(m_nPrintColumn, m_nCols, row, rect, pDC, first);
        }
        top += height;
    }
}

// Prints the fixed cells beside the body rows; the corner where they meet the fixed rows is left
// to PrintFixedRows. It uses the same row range and top as PrintBodyCells, which keeps the rows
// aligned.
void CGridCtrl::PrintFixedColumns(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    const bool horz = (m_nGridLines & (GVL_FIXEDHORZ | GVL_HORZ)) != 0;
    const bool vert = (m_nGridLines & (GVL_FIXEDVERT | GVL_VERT)) != 0;
    const int rowsEnd = PrintedRowsEnd();
    int left = 0;
    for (int col = 0; col < m_nFixedCols; ++col) {
        const int width = std::max(GetColumnWidth(col), 0);
        int top = GetFixedRowHeight();
        for (int row = m_nPrintRow; row < rowsEnd; ++row) {
            const int height = std::max(GetRowHeight(row), 0);
            PrintCellArea(pDC, row, col, CRect(left, top, left + width, top + height), horz, vert);
            top += height;
        }
        left += width;
    }
}

// Climbs from the parent outwards and takes the nearest caption that isn't empty; the grid's own
// text isn't considered. The result is empty if no window above has one.
CString CGridCtrl::PrintCaption() const
{
    for (CWnd* pWnd = GetParent(); pWnd != nullptr; pWnd = pWnd->GetParent()) {
        CString caption;
        pWnd->GetWindowText(caption);
        if (!caption.IsEmpty()) {
            return caption;
        }
    }
    return {};
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo)
{
    CFont bold;
    CreatePrinterFont(bold, FW_BOLD);
    CFont* pOldFont = pDC->SelectObject(&bold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect = pInfo->m_rectDraw;
    pDC->DrawText(PrintCaption(), &rect, DT_CENTER | kLineFormat);
    // DrawText gets a pointer to a rectangle it may change, so each text starts from a fresh copy.
    rect = pInfo->m_rectDraw;
    pDC->DrawText(CTextRes::GetInstance()->LoadStringW(kPrintTitleTextId), &rect, DT_RIGHT | kLineFormat);
    CPen* pOldPen = pDC->GetCurrentPen();
    pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.bottom);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.bottom);
    pDC->SelectObject(pOldPen);
    pDC->SetBkMode(oldMode);
    // The local bold font must be out of the device context before its destructor deletes it.
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo)
{
    const CString pageText =
        pxr9::ui::FooterPageText(static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
    SYSTEMTIME now{};
    // Read anew for each page, so the time can differ between pages of one job. The format pads
    // with zeros, so 9:05:02 is printed as 09:05:02.
    GetLocalTime(&now);
    CString dateText;
    dateText.Format(L"%04d-%02d-%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                    now.wSecond);
    CPen* pOldPen = pDC->GetCurrentPen();
    pDC->SelectStockObject(BLACK_PEN);
    // The rule runs along the top of the footer strip, mirroring the header's rule along its
    // bottom.
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.top);
    CFont bold;
    CreatePrinterFont(bold, FW_BOLD);
    CFont* pOldFont = pDC->SelectObject(&bold);
    const COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect = pInfo->m_rectDraw;
    pDC->DrawText(pageText, &rect, DT_LEFT | kLineFormat);
    rect = pInfo->m_rectDraw;
    pDC->DrawText(dateText, &rect, DT_RIGHT | kLineFormat);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
}

void CGridCtrl::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/)
{
    // OnPrint puts the old font back at the end of each page, so the printer font is no longer
    // selected when it is deleted here.
    m_PrinterFont.DeleteObject();
}
