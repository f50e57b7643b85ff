#pragma once
// The keyboard wizard's type-ahead search: for a typed text, the hot-key commands ("<key>+ENTER"),
// then the indicator formulas whose name contains it, then the symbols the dictionary matches (by
// code, name or pinyin initials), with the row to select and the width of the name column. Plain
// logic over the configuration, the K-line store's formulas, the dictionary and the trade side;
// the wizard window shows the rows.

#include "platform/core/CString.h"

#include <vector>

namespace pxr9::quotes {

// What a row stands for: a command (-1), a formula (0), or a symbol (its code id).
inline constexpr int kWizardCommandRow = -1;
inline constexpr int kWizardFormulaRow = 0;

struct WizardRow
{
    CString id;   // command caption, formula name, or symbol code
    CString name; // empty, formula description, or symbol display name
    int data = kWizardCommandRow;
};

struct WizardResult
{
    std::vector<WizardRow> rows;
    int selected = -1;         // row 0, or the first row whose id equals the text exactly
    int nameColumnWidth = 102; // 86 when the groups found 14 entries or more (room for a scroll bar)
};

inline constexpr int kWizardWideNameColumn = 102;
inline constexpr int kWizardNarrowNameColumn = 86;
inline constexpr int kWizardScrollThreshold = 14;

// Nothing for an empty text.
[[nodiscard]] WizardResult SearchWizard(const CString& typed);

} // namespace pxr9::quotes
