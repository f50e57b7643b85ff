#pragma once
// What the formula editor's OK writes into a formula definition once every check has passed, and
// how the save changes the count of common sub-chart formulas that the formula manager keeps.
// Window-free.

#include "formulaui/FormulaEditorRules.h"

#include <array>
#include <cstdint>

namespace pxr9::formula {
class FormulaNameLists;
}

namespace pxr9::formulaui {

// The editor's controls as read on OK.
struct FormulaEditorInput
{
    int mode = kIndicatorFormulaMode;
    int periodKey = -1; // -1: the grid edits the defaults
    int languageIndex = 0;
    CString name;
    bool passwordOn = false;
    CString password;
    CString description;
    CString explanation;
    CString paramNotes;
    CString kind;
    CString horizon;
    bool common = false;
    bool mainChart = false;
    CString levelsText;
    FormulaParamTable params;
    std::array<std::uint8_t, 16> usablePeriods{};
    CString formulaText;
};

// Stores the input into the definition, adds its kind to the kind list (when given) and rebuilds
// the per-period parameter table when the parameters changed. The caller has checked the input.
void StoreFormula(CFormularContent& formula, const FormulaEditorInput& input, formula::FormulaNameLists* kinds);

// The count of common sub-chart formulas after a save that turned (wasCommon, wasMain) into
// (isCommon, isMain). A new formula was not common.
[[nodiscard]] int AdjustCommonSubChartCount(int count, bool wasCommon, bool wasMain, bool isCommon, bool isMain);

} // namespace pxr9::formulaui
