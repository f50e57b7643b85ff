/*
 * Colours a formula by compiling it: the engine's token marks give the start and kind of each run,
 * and the box is repainted from them. Text and parameters go to the engine first, and the box is
 * touched only after a compile without error, so an early return leaves the old colours standing.
 * Fixed colours serve both the token kinds and the status line.
 */
#include "formulaui/FormulaColouring.h"

#include "formula/FormulaCompiler.h"
#include "formula/FormularComputeParent.h"
#include "formula/KLineBar.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace pxr9::formulaui {

namespace {

// By token kind, as 0x00BBGGRR.
constexpr std::array<COLORREF, 10> kKindColours = {0xFF0000, 0x009600, 0x000078, 0x0000FF, 0xFFFF00,
                                                   0x780000, 0,        0,        0,        0};

CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

} // namespace

COLORREF TokenKindColour(int kind)
{
    return kind >= 0 && kind < static_cast<int>(kKindColours.size()) ? kKindColours[static_cast<std::size_t>(kind)]
                                                                     : kNoCharColor;
}

ColouringOutcome ColourFormula(CRichEditCtrl& box, const FormulaParamTable& params)
{
    const CString text = TextOf(box);
    if (text.IsEmpty() || text.GetLength() > kMaxFormulaTextLength) {
        return ColouringOutcome::NotColoured;
    }
    const KLineBar bar{};
    // The marks refer to this lower-cased copy yet are applied to the box's own text, which relies
    // on lower-casing keeping each character in its place.
    CFormularComputeParent compiler(&bar, formula::FormulaCompiler::LowerCased(text));
    compiler.SetTokenRecording(true);
    for (const FormulaParamTexts& param : params) {
        if (param.name.IsEmpty() || param.value.IsEmpty()) {
            continue;
        }
        CString name = param.name;
        const int declared = compiler.AddParam(name.MakeLower(), std::wcstof(param.value.GetString(), nullptr));
        if (declared == 1 || declared == 2) {
            return ColouringOutcome::ParamRefused;
        }
    }
    compiler.Compile();
    const auto& marks = compiler.GetTokenMarks();
    if (compiler.GetErrorPosition() != -1 || marks.empty()) {
        return ColouringOutcome::NotColoured;
    }
    box.BeginColouring();
    box.ClearCharColors();
    const int length = text.GetLength();
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const COLORREF colour = TokenKindColour(marks[index].kind);
        if (colour == kNoCharColor) {
            continue;
        }
        const int start = std::clamp(marks[index].position, 0, length);
        // A token's run reaches to the next mark, or to the end of the text for the last one:
        // marks at 0 and 4 in a text of 10 give 0 to 4 and 4 to 10.
        const int end = index + 1 < marks.size() ? std::clamp(marks[index + 1].position, 0, length) : length;
        box.SetCharColor(start, end, colour);
    }
    box.EndColouring();
    return ColouringOutcome::Coloured;
}

COLORREF StatusColour(bool passed, bool lightTheme)
{
    if (lightTheme) {
        return passed ? RGB(255, 0, 0) : RGB(0, 0, 255);
    }
    return passed ? RGB(255, 96, 96) : RGB(128, 160, 255);
}

} // namespace pxr9::formulaui
