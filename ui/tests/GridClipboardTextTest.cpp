/*
 * Checks the grid's clipboard and print calculations as plain functions on text and numbers, with
 * no grid, window or printer. Copying asks a source of callbacks which rows and columns are shown
 * and what each cell holds, then joins the answers with tabs and line ends; pasting splits text
 * back into fields. The print tests feed fixed measures to the layout and compare page sizes, page
 * counts and page positions with hand-derived values.
 */
#include "ui/GridClipboardText.h"
#include "ui/GridPrintLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pxr9::ui::CopySource;

// A 3 x 3 block of cells "r,c" with some rows and columns hidden and some cells unselected.
CopySource Block(std::set<int> hiddenRows, std::set<int> hiddenColumns, std::set<std::pair<int, int>> unselected)
{
    CopySource source;
    // The sets are captured by value because the callbacks outlive this function's parameters.
    source.isRowShown = [hiddenRows](int row) { return !hiddenRows.contains(row); };
    source.isColumnShown = [hiddenColumns](int col) { return !hiddenColumns.contains(col); };
    source.selectedText = [unselected](int row, int col) -> std::optional<CString> {
        if (unselected.contains({row, col})) {
            // No value means that the cell is not selected, which is different from a selected
            // cell with empty text.
            return std::nullopt;
        }
        CString text;
        text.Format(L"%d,%d", row, col);
        return text;
    };
    return source;
}

TEST(GridClipboardText, TwoByTwoSelectionIsTabAndLineSeparated)
{
    CopySource source;
    source.isRowShown = [](int) { return true; };
    source.isColumnShown = [](int) { return true; };
    source.selectedText = [](int row, int col) -> std::optional<CString> {
        const wchar_t* letters[2][2] = {{L"a", L"b"}, {L"c", L"d"}};
        // The callbacks receive grid coordinates, so the range starting at row 4, column 2 is
        // shifted back to index the letters.
        return CString(letters[row - 4][col - 2]);
    };
    EXPECT_EQ(pxr9::ui::BuildCopyText(CGridCellRange(4, 2, 5, 3), source), L"a\tb\r\nc\td");
}

TEST(GridClipboardText, HiddenRowsAndColumnsAndUnselectedCells)
{
    struct Case
    {
        const char* name;
        CopySource source;
        const wchar_t* text;
    };
    // A hidden row drops its whole line. A tab follows each shown column except the range's last,
    // so hiding column 2 leaves the tab after column 1 at the end of the line. An unselected cell
    // keeps its place between two tabs.
    const Case cases[] = {
        {"hidden middle row", Block({1}, {}, {}), L"0,0\t0,1\t0,2\r\n2,0\t2,1\t2,2"},
        {"hidden middle column", Block({}, {1}, {}), L"0,0\t0,2\r\n1,0\t1,2\r\n2,0\t2,2"},
        {"hidden last column keeps the tab before it", Block({}, {2}, {}), L"0,0\t0,1\t\r\n1,0\t1,1\t\r\n2,0\t2,1\t"},
        {"unselected cell copies empty", Block({}, {}, {{1, 1}}), L"0,0\t0,1\t0,2\r\n1,0\t\t1,2\r\n2,0\t2,1\t2,2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pxr9::ui::BuildCopyText(CGridCellRange(0, 0, 2, 2), c.source), c.text) << c.name;
    }
}

TEST(GridClipboardText, PastedTextSplitsIntoTrimmedFields)
{
    using Lines = std::vector<std::vector<CString>>;
    struct Case
    {
        const char* name;
        const wchar_t* text;
        Lines lines;
    };
    // Comma and tab both separate fields, and trimming removes the carriage return. A line end at
    // the very end adds no line, but an empty line in between stays as one empty field.
    const Case cases[] = {
        {"comma and tab", L"1,2\n3\t4", {{L"1", L"2"}, {L"3", L"4"}}},
        {"windows line ends are trimmed", L"1\t2\r\n3\t4\r\n", {{L"1", L"2"}, {L"3", L"4"}}},
        {"spaces around fields", L"  5 , 6 ", {{L"5", L"6"}}},
        {"empty field in the middle", L"7,,8", {{L"7", L"", L"8"}}},
        {"empty line between lines", L"1\n\n2", {{L"1"}, {L""}, {L"2"}}},
        {"wide characters", L"\u4e2d\u6587,9", {{L"\u4e2d\u6587", L"9"}}},
        {"nothing", L"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pxr9::ui::SplitPasteText(c.text), c.lines) << c.name;
    }
}

TEST(GridPrintLayout, PagesStartWhereTheNextItemWouldOverflow)
{
    using Starts = std::vector<int>;
    // Two items take 20 of 25 and a third would make 30, so a page starts at every second item.
    // With no items there is still one page, starting at 0.
    EXPECT_EQ(pxr9::ui::PageStarts({10, 10, 10, 10, 10}, 25), (Starts{0, 2, 4}));
    EXPECT_EQ(pxr9::ui::PageStarts({10, 10}, 20), (Starts{0})) << "exactly full";
    EXPECT_EQ(pxr9::ui::PageStarts({40, 10}, 25), (Starts{0, 1})) << "an oversized item gets its own page";
    EXPECT_EQ(pxr9::ui::PageStarts({}, 25), (Starts{0}));
}

pxr9::ui::GridPrintMeasures Measures()
{
    pxr9::ui::GridPrintMeasures measures;
    measures.paper = CSize(4800, 6800);
    measures.printerDpi = CSize(600, 600);
    measures.screenDpi = CSize(96, 96);
    measures.character = CSize(10, 20);
    measures.fixedColumnWidth = 100;
    measures.fixedRowHeight = 40;
    measures.rowHeights.assign(200, 20);
    measures.columnWidths.assign(20, 100);
    // The total includes the fixed column: 100 + 20 * 100 = 2100.
    measures.totalColumnWidth = 100 + 20 * 100;
    return measures;
}

TEST(GridPrintLayout, WithoutWysiwygTheColumnsScaleToOnePageWidth)
{
    const pxr9::ui::GridPrintSettings settings;
    const pxr9::ui::GridPrintPages pages = pxr9::ui::LayoutPrintPages(settings, Measures());
    EXPECT_EQ(pages.logical.cx, 2100 + 80) << "all columns and the margins";
    // 2180 * 6800 / 4800 is 3088 in whole numbers. Taking off 120 for six text lines and 40 for
    // the fixed row leaves a page height of 2928, so 4000 units of rows need two pages.
    EXPECT_EQ(pages.logical.cy, 2180 * 6800 / 4800) << "the paper's proportions";
    EXPECT_EQ(pages.pageWidth, 2000) << "every non-fixed column fits";
    EXPECT_EQ(pages.columnPages, 1);
    const int pageHeight = pages.logical.cy - (2 + 2 + 2) * 20 - 40;
    EXPECT_EQ(pages.pageHeight, pageHeight);
    EXPECT_EQ(pages.pageCount, (200 * 20 + pageHeight - 1) / pageHeight);
}

TEST(GridPrintLayout, WysiwygSplitsColumnsIntoPagesAndMultipliesTheCount)
{
    pxr9::ui::GridPrintSettings settings;
    settings.wysiwyg = true;
    const pxr9::ui::GridPrintPages pages = pxr9::ui::LayoutPrintPages(settings, Measures());
    // 4800 * 96 / 600 is 768 and three quarters of that is 576. Less 100 and 80 this leaves 396,
    // room for three columns of 100, so 20 columns are spread over seven pages.
    EXPECT_EQ(pages.logical.cx, 4800 * 96 / 600 * 3 / 4);
    EXPECT_EQ(pages.pageWidth, pages.logical.cx - 100 - 80);
    EXPECT_GT(pages.columnPages, 1);
    EXPECT_EQ(pages.pageCount, static_cast<int>(pages.rowPageStarts.size()) * pages.columnPages);
    // Page numbers start at 1 while row and column pages start at 0. Pages run across the columns
    // first, so the page after the last column page begins the second row page.
    EXPECT_EQ(pages.RowPageOf(1), 0);
    EXPECT_EQ(pages.ColumnPageOf(1), 0);
    EXPECT_EQ(pages.RowPageOf(pages.columnPages + 1), 1);
    EXPECT_EQ(pages.ColumnPageOf(pages.columnPages), pages.columnPages - 1);
}

TEST(GridPrintLayout, FooterNamesThePageAndThePageCount)
{
    EXPECT_EQ(pxr9::ui::FooterPageText(2, 5), L"Page 2 of 5");
}

} // namespace
