#pragma once
// The arithmetic of the grid's paged mode: the grid holds one page of rows of a long list that
// its owner serves, and its vertical scroll position only chooses which part of the list those
// rows show. "List numbers" are 1-based positions in the whole list; "grid rows" are indices of
// the grid, fixed rows included. Pure functions, no window.

namespace pxr9::ui {

// The grid's rows as the paged arithmetic sees them.
struct PagedRows
{
    int rowCount = 0;       // grid rows, fixed ones included
    int fixedRowCount = 0;  // header rows
    int totalRows = 0;      // rows of the whole list (0: no list)
    int firstRowNumber = 1; // list number of the first non-fixed grid row
};

// The list number of the first non-fixed row for a vertical scroll position; row height 0 counts
// as "no rows" and gives 1.
[[nodiscard]] int FirstRowNumberAt(int scrollPosition, int rowHeight);

// The height of the virtual list the scroll bar covers: one more row when the usable height is not
// a whole number of rows, so that the last list row can come fully into view. A row height of 0
// counts as 1.
[[nodiscard]] int PagedListHeight(int totalRows, int rowHeight, int usableHeight);

// The spare row: when the list has fewer rows than the page shows, the last grid row holds no
// list row and is drawn blank.
[[nodiscard]] bool HasSpareRow(const PagedRows& rows);

// The last grid row that is mostly in view. `rowHeight` is the height of the first non-fixed
// row, `firstRowHeight` that of row 0; the answer is fixedRowCount - 1 when nothing fits.
[[nodiscard]] int LastVisibleGridRow(const PagedRows& rows, int clientHeight, int fixedRowsHeight, int rowHeight,
                                     int firstRowHeight);

// Scrolling a paged grid to a list number: the list number that ends up focused (a number beyond
// the list goes to the first row) and the new first row number.
struct ScrollToRowPlan
{
    int target = 1;
    int firstRowNumber = 1;
};
[[nodiscard]] ScrollToRowPlan PlanScrollToRow(int listNumber, int totalRows, int lastVisibleRow, int firstRowNumber);

// One mouse-wheel move of a paged grid: the grid row that gets the selection, and how many line
// scrolls follow (negative: up, positive: down).
struct WheelPlan
{
    int row = 0;
    int scrollLines = 0;
};
// `notches` is delta / 120 rounded toward 0 (or the page-wise count of the wheel mode); positive
// moves up. `startRow` is the first selected row (or the first non-fixed row).
[[nodiscard]] WheelPlan PlanPagedWheel(int notches, int startRow, int lastVisibleRow, int fixedRowCount);

// The number of rows one wheel event moves: delta / 120, or with the page-wise wheel mode (1)
// (last visible row - first visible row) x delta / 120; both rounded toward 0.
[[nodiscard]] int PagedWheelSteps(int wheelDelta, int wheelMode, int firstVisibleRow, int lastVisibleRow);

} // namespace pxr9::ui
