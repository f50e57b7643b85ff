#pragma once
// Sorting grid rows: the built-in cell comparers and the quick sort the grid runs over its rows.
// The sort is not stable: rows with equal keys end where the partitioning puts them.

#include "platform/core/WinTypes.h"

#include <utility>

class CGridCellBase;

// The comparers answer -1, 0 or 1 (A before, level with, after B); a missing cell compares
// level. lParam is the data value given to the sort and is not used by these four.
// Texts code unit by code unit.
int CompareCellText(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Texts read as integers (leading number, 0 when none).
int CompareCellInt(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Texts read as numbers and narrowed to float; closer than 0.0001 is level.
int CompareCellFloat(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);
// Data values as unsigned 32-bit numbers.
int CompareCellData(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);

namespace pxr9::ui {

// Sorts rows low..high (both included) by the cell that cellAt(row) answers, with a quick sort
// whose pivot is the cell of the middle row at the start (a cell object that may move with its
// row). compare(cellA, cellB) answers < 0, 0, > 0; swapRows(a, b) exchanges two whole rows.
// Rows that compare level are not exchanged.
template <class CellAt, class Compare, class SwapRows>
void QuickSortRows(int low, int high, bool ascending, CellAt cellAt, Compare compare, SwapRows swapRows)
{
    // The smaller part is sorted by recursion and the larger one by the loop, which keeps the
    // stack shallow whatever the data.
    while (low < high) {
        const auto* pivot = cellAt((low + high) / 2);
        int lo = low;
        int hi = high;
        const auto before = [ascending](int order) { return ascending ? order < 0 : order > 0; };
        const auto after = [ascending](int order) { return ascending ? order > 0 : order < 0; };
        while (lo <= hi) {
            while (lo < high && before(compare(cellAt(lo), pivot))) {
                ++lo;
            }
            while (hi > low && after(compare(cellAt(hi), pivot))) {
                --hi;
            }
            if (lo <= hi) {
                if (compare(cellAt(lo), cellAt(hi)) != 0) {
                    swapRows(lo, hi);
                }
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            QuickSortRows(low, hi, ascending, cellAt, compare, swapRows);
            low = lo;
        } else {
            QuickSortRows(lo, high, ascending, cellAt, compare, swapRows);
            high = hi;
        }
    }
}

} // namespace pxr9::ui
