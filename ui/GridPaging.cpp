/*
 * Works out which part of a long list a one-page grid shows. A scroll position becomes a first
 * list number, and the last visible grid row serves as the lower edge for row focusing and wheel
 * moves. Those return plans and move nothing, so applying them is left to the caller.
 */
#include "ui/GridPaging.h"

#include <algorithm>
#include <cstdlib>

namespace pxr9::ui {

namespace {
constexpr int kWheelDelta = 120;
constexpr int kPageWiseWheelMode = 1;
} // namespace

int FirstRowNumberAt(int scrollPosition, int rowHeight)
{
    if (rowHeight <= 0) {
        return 1;
    }
    return scrollPosition / rowHeight + 1;
}

int PagedListHeight(int totalRows, int rowHeight, int usableHeight)
{
    const int height = rowHeight > 0 ? rowHeight : 1;
    const bool partialRow = usableHeight % height != 0;
    return height * (partialRow ? totalRows + 1 : totalRows);
}

bool HasSpareRow(const PagedRows& rows)
{
    // Ten body rows from number 1 end at 10, so a list of 9 leaves a spare row and one of 10 does
    // not.
    return rows.totalRows < rows.firstRowNumber + (rows.rowCount - rows.fixedRowCount) - 1;
}

int LastVisibleGridRow(const PagedRows& rows, int clientHeight, int fixedRowsHeight, int rowHeight, int firstRowHeight)
{
    int visible = rows.rowCount - rows.fixedRowCount;
    if (visible < 1) {
        return rows.fixedRowCount - 1;
    }
    if (clientHeight >= fixedRowsHeight + visible * rowHeight) {
        return rows.rowCount - 1;
    }
    // Half of row 0's height must stay free below the counted rows; a page that fits whole has
    // already returned without this allowance.
    while (visible > 0 && clientHeight < firstRowHeight / 2 + fixedRowsHeight + visible * rowHeight) {
        --visible;
    }
    return rows.fixedRowCount + visible - 1;
}

ScrollToRowPlan PlanScrollToRow(int listNumber, int totalRows, int lastVisibleRow, int firstRowNumber)
{
    ScrollToRowPlan plan;
    plan.target = listNumber > totalRows ? 1 : listNumber;
    if (lastVisibleRow + firstRowNumber < plan.target) {
        plan.firstRowNumber = plan.target - lastVisibleRow;
    } else {
        plan.firstRowNumber = std::min(plan.target, firstRowNumber);
    }
    return plan;
}

WheelPlan PlanPagedWheel(int notches, int startRow, int lastVisibleRow, int fixedRowCount)
{
    const int target = startRow - notches;
    WheelPlan plan;
    if (notches < 0) {
        if (target < lastVisibleRow) {
            plan.row = target;
        } else {
            // From row 8 with last row 10, three notches down aim at 11: row 10 is selected and
            // one line scrolls.
            plan.row = lastVisibleRow;
            plan.scrollLines = target - lastVisibleRow;
        }
        return plan;
    }
    if (target > fixedRowCount) {
        plan.row = target;
    } else {
        plan.row = fixedRowCount;
        plan.scrollLines = -std::abs(target - fixedRowCount);
    }
    return plan;
}

int PagedWheelSteps(int wheelDelta, int wheelMode, int firstVisibleRow, int lastVisibleRow)
{
    if (wheelMode == kPageWiseWheelMode) {
        // Multiplying first keeps part notches: 9 rows at delta 60 give 4, where dividing first
        // would give 0.
        return (lastVisibleRow - firstVisibleRow) * wheelDelta / kWheelDelta;
    }
    return wheelDelta / kWheelDelta;
}

} // namespace pxr9::ui
