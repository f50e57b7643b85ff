/*
 * Turns a block of cells into tab and line separated text, and cuts such text back into rows of
 * fields. What is shown or selected comes in through the callbacks of CopySource, so neither
 * function needs a grid.
 */
#include "ui/GridClipboardText.h"

namespace pxr9::ui {

CString BuildCopyText(const CGridCellRange& range, const CopySource& source)
{
    CString text;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        if (!source.isRowShown(row)) {
            continue;
        }
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            if (!source.isColumnShown(col)) {
                continue;
            }
            if (const std::optional<CString> cellText = source.selectedText(row, col)) {
                text += *cellText;
            }
            // Tested against the range's last column, not the last shown one: with columns 1 to 3
            // and 3 hidden, the line ends in a tab.
            if (col != range.GetMaxCol()) {
                text += L'\t';
            }
        }
        if (row != range.GetMaxRow()) {
            text += L"\r\n";
        }
    }
    return text;
}

std::vector<std::vector<CString>> SplitPasteText(const CString& text)
{
    std::vector<std::vector<CString>> lines;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0) {
            end = text.GetLength();
        }
        const CString line = text.Mid(start, end - start);
        std::vector<CString> fields;
        int fieldStart = 0;
        while (true) {
            int separator = fieldStart;
            while (separator < line.GetLength() && line[separator] != L'\t' && line[separator] != L',') {
                ++separator;
            }
            CString field = line.Mid(fieldStart, separator - fieldStart);
            // Trimming also removes the "\r" left in front of each "\n".
            fields.push_back(field.Trim());
            // A trailing separator yields one more empty field ("a," gives "a" and ""), and an
            // empty line yields one.
            if (separator >= line.GetLength()) {
                break;
            }
            fieldStart = separator + 1;
        }
        lines.push_back(std::move(fields));
        start = end + 1;
    }
    return lines;
}

} // namespace pxr9::ui
