#pragma once
// The rules the formula editor applies to what the user typed, without a window: the check of the
// parameter grid and of the horizontal-line text, the test compile of the formula text with the
// formula engine, and the parse of the horizontal lines that a save stores.
//
// A test fault has a position: -1 none; 11 to 84 a parameter cell (tens: parameter 1 to 8, units:
// 1 name, 2 maximum, 3 minimum, 4 default); 1000 + i character i of the horizontal-line text; any
// other value a character position in the formula text.

#include "formula/FormularContent.h"
#include "platform/core/CString.h"

#include <array>

namespace pxr9::formulaui {

struct FormulaParamTexts
{
    CString name;
    CString maximum;
    CString minimum;
    CString value; // the default
};
using FormulaParamTable = std::array<FormulaParamTexts, CFormularContent::kMaxParams>;
using FormulaLevels = std::array<float, 7>;

// The editor's modes: condition formulas (0 saved to the store, 1 handed to the caller) and
// indicator formulas (2, the mode every caller here uses).
inline constexpr int kConditionFormulaMode = 0;
inline constexpr int kCallerConditionMode = 1;
inline constexpr int kIndicatorFormulaMode = 2;

// The longest formula text the editor tests, colours or saves.
inline constexpr int kMaxFormulaTextLength = 65536;
inline constexpr int kLevelPositionBase = 1000;

// Where a fault lies, so that a text position that looks like a cell code is never taken for one.
enum class FormulaFaultPlace
{
    None,
    Cell,
    Levels,
    Text,
};

struct FormulaTestResult
{
    FormulaFaultPlace place = FormulaFaultPlace::None;
    int position = -1;
    UINT textId = 0; // the language text of the fault; 0 for a compiler text
    CString text;    // the fault's text as shown

    [[nodiscard]] bool Passed() const { return position == -1; }
};

// Removes blanks (spaces and tabs).
[[nodiscard]] CString WithoutBlanks(const CString& text);
// The parameter name rule: 0 when the name (blanks removed) may name a parameter, else the text id.
[[nodiscard]] UINT CheckParamName(const CString& name);
// The formula name rule: 0, or the text id of why it may not name a formula.
[[nodiscard]] UINT CheckFormulaName(const CString& typed);
// How many leading parameters have both a name and a default.
[[nodiscard]] int DeclaredParamCount(const FormulaParamTable& params);
// A stored parameter value as a grid cell shows it: "%.4f" without trailing zeros and point;
// empty for the "no value" mark -1000.
[[nodiscard]] CString FormatParamCell(float value);
// The horizontal lines of a definition as the editor shows them: "20.00;80.00;".
[[nodiscard]] CString FormatLevels(const CFormularContent& formula);
// The horizontal-line values of a checked text, at most seven; the other slots hold the empty mark.
[[nodiscard]] FormulaLevels ParseLevels(const CString& text);

// Runs the editor's test. levelsText loses its blanks in the indicator mode (the box shows the
// result). The formula text is compiled with the declared parameters unless the grid or the
// horizontal lines are at fault.
[[nodiscard]] FormulaTestResult TestFormula(const FormulaParamTable& params, CString& levelsText,
                                            const CString& formulaText, int mode);

} // namespace pxr9::formulaui
