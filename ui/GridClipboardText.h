#pragma once
// The grid's clipboard text: cells separated by a tab, rows by "\r\n". Building the text of a
// selection and splitting a pasted text into rows of fields. Pure functions, no clipboard.

#include "ui/GridCellRange.h"

#include "platform/core/CString.h"

#include <functional>
#include <optional>
#include <vector>

namespace pxr9::ui {

struct CopySource
{
    std::function<bool(int row)> isRowShown;    // rows of zero height are left out
    std::function<bool(int col)> isColumnShown; // columns of zero width are left out
    // The text of a cell, none when the cell is not selected (it then copies as empty).
    std::function<std::optional<CString>(int row, int col)> selectedText;
};

// One line per shown row of the range: the shown columns' texts, each followed by a tab unless
// it is the range's last column; "\r\n" after every row but the range's last.
[[nodiscard]] CString BuildCopyText(const CGridCellRange& range, const CopySource& source);

// A pasted text as lines (ending at "\n") of fields (separated by a tab or a comma), each field
// trimmed of white space. Text after the last "\n" is a line only when it is not empty.
[[nodiscard]] std::vector<std::vector<CString>> SplitPasteText(const CString& text);

} // namespace pxr9::ui
