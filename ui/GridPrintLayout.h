#pragma once
// How a grid is laid out on paper: the logical page size (scaled to the paper by the printer's
// mapping), the room left for cells after the header, footer and margins, and where each page of
// rows (and, with WYSIWYG printing, each page of columns) starts. Pure arithmetic, no device.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <vector>

namespace pxr9::ui {

// The grid's print settings.
struct GridPrintSettings
{
    bool shaded = true;   // cells print with their colours
    bool wysiwyg = false; // print at screen size instead of one page width
    int headerLines = 2;  // in character heights
    int footerLines = 2;
    int leftMargin = 4; // in average character widths
    int rightMargin = 4;
    int gap = 1; // character heights between the header or footer and the cells
};

// What the layout needs to know of the printer, the screen and the grid.
struct GridPrintMeasures
{
    CSize paper;              // printer HORZRES, VERTRES
    CSize printerDpi;         // printer LOGPIXELSX, LOGPIXELSY
    CSize screenDpi;          // screen LOGPIXELSX, LOGPIXELSY
    CSize character;          // average character width and height of the printer font
    int totalColumnWidth = 0; // all columns
    int fixedColumnWidth = 0;
    int fixedRowHeight = 0;
    std::vector<int> rowHeights;   // the non-fixed rows, in order
    std::vector<int> columnWidths; // the non-fixed columns, in order
};

// The result of the layout, kept from the begin of printing to its end.
struct GridPrintPages
{
    CSize logical; // the page in grid pixels
    CSize paper;
    CSize character;
    int marginWidth = 0;               // left + right margins in pixels
    int pageHeight = 0;                // room for the non-fixed rows of one page
    int pageWidth = 0;                 // room for the non-fixed columns of one page
    int pageCount = 1;                 // all pages (row pages x column pages)
    int columnPages = 1;               // column pages per row page (WYSIWYG only; else 1)
    std::vector<int> rowPageStarts;    // index into the non-fixed rows where each row page starts
    std::vector<int> columnPageStarts; // likewise for columns

    // The row page and column page (both 0-based) of a 1-based printed page number.
    [[nodiscard]] int RowPageOf(int page) const;
    [[nodiscard]] int ColumnPageOf(int page) const;
};

[[nodiscard]] GridPrintPages LayoutPrintPages(const GridPrintSettings& settings, const GridPrintMeasures& measures);

// Where pages start when items of these sizes are laid out one after another on pages of the
// extent: a page ends before the item that would overflow it (an item larger than a page gets a
// page of its own). Always at least one page, starting at 0.
[[nodiscard]] std::vector<int> PageStarts(const std::vector<int>& sizes, int extent);

// The footer's page text: "Page <page> of <pages>".
[[nodiscard]] CString FooterPageText(int page, int pages);

} // namespace pxr9::ui
