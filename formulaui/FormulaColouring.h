#pragma once
// The formula editor's colouring pass: the formula engine compiles the box's text with token
// recording on, and each token's run of characters takes the colour of its kind. A text that does
// not compile keeps its colours; a parameter the engine refuses stops the colouring.

#include "formulaui/FormulaEditorRules.h"
#include "platform/gui/RichEditCtrl.h"

namespace pxr9::formulaui {

enum class ColouringOutcome
{
    Coloured,
    NotColoured,  // empty, too long or not compiling
    ParamRefused, // a parameter name the engine refuses (text 18668)
};

inline constexpr UINT kParamRefusedForColouring = 18668;

// The colour of a token kind; kNoCharColor for kinds outside the table.
[[nodiscard]] COLORREF TokenKindColour(int kind);
ColouringOutcome ColourFormula(CRichEditCtrl& box, const FormulaParamTable& params);
// The status line's text colour after a test: red when it passed, blue for a fault, lighter on the
// dark theme so that it stays readable.
[[nodiscard]] COLORREF StatusColour(bool passed, bool lightTheme);

} // namespace pxr9::formulaui
