/*
 * Divides a grid into printed pages from plain measures. The logical page size comes first; text
 * lines, margins and fixed cells are taken off it, and PageStarts fills what remains. Printed
 * pages are numbered through all column pages before the next row page, which the two lookup
 * methods reverse.
 */
#include "ui/GridPrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace pxr9::ui {

namespace {

int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0) {
        return 0;
    }
    // A 64-bit product keeps pixels times dpi from overflowing, and the quotient is cut toward 0,
    // not rounded.
    return static_cast<int>(static_cast<std::int64_t>(value) * numerator / denominator);
}

} // namespace

int GridPrintPages::RowPageOf(int page) const
{
    const int pages = std::max(columnPages, 1);
    // With 3 column pages, page 5 is row page (5 + 2) / 3 - 1 = 1 and column page 4 % 3 = 1; pages
    // below 1 count as 1.
    return (std::max(page, 1) + pages - 1) / pages - 1;
}

int GridPrintPages::ColumnPageOf(int page) const
{
    const int pages = std::max(columnPages, 1);
    return (std::max(page, 1) - 1) % pages;
}

std::vector<int> PageStarts(const std::vector<int>& sizes, int extent)
{
    std::vector<int> starts{0};
    int used = 0;
    for (int index = 0; index < static_cast<int>(sizes.size()); ++index) {
        const int size = sizes[static_cast<std::size_t>(index)];
        // Sizes 40, 40, 40 on 100 start pages at 0 and 2. The index test keeps an oversized item
        // that already opens its page from starting that page twice.
        if (used + size > extent && index > starts.back()) {
            starts.push_back(index);
            used = 0;
        }
        used += size;
    }
    return starts;
}

CString FooterPageText(int page, int pages)
{
    CString text;
    text.Format(L"Page %d of %d", page, pages);
    return text;
}

GridPrintPages LayoutPrintPages(const GridPrintSettings& settings, const GridPrintMeasures& measures)
{
    GridPrintPages pages;
    pages.paper = measures.paper;
    pages.character = measures.character;
    pages.marginWidth = measures.character.cx * (settings.leftMargin + settings.rightMargin);
    if (settings.wysiwyg) {
        // Screen pixels per printer pixel, and three quarters of that: the screen's 96 dpi drawn
        // at the 72 points per inch of paper.
        pages.logical.cx = MulDiv(measures.paper.cx, measures.screenDpi.cx, measures.printerDpi.cx) * 3 / 4;
        pages.logical.cy = MulDiv(measures.paper.cy, measures.screenDpi.cy, measures.printerDpi.cy) * 3 / 4;
    } else {
        pages.logical.cx = measures.totalColumnWidth + pages.marginWidth;
        // The page is as wide as the whole grid and keeps the paper's proportions: 980 wide on
        // 4800 x 6400 paper gives 1306.
        pages.logical.cy = MulDiv(pages.logical.cx, measures.paper.cy, measures.paper.cx);
    }
    const int textLines = settings.headerLines + settings.footerLines + 2 * settings.gap;
    pages.pageHeight = pages.logical.cy - textLines * measures.character.cy - measures.fixedRowHeight;
    pages.pageWidth = pages.logical.cx - measures.fixedColumnWidth - pages.marginWidth;
    pages.rowPageStarts = PageStarts(measures.rowHeights, pages.pageHeight);
    pages.columnPageStarts =
        settings.wysiwyg ? PageStarts(measures.columnWidths, pages.pageWidth) : std::vector<int>{0};
    pages.columnPages = static_cast<int>(pages.columnPageStarts.size());
    pages.pageCount = static_cast<int>(pages.rowPageStarts.size()) * pages.columnPages;
    return pages;
}

} // namespace pxr9::ui
