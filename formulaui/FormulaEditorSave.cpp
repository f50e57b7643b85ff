/*
 * Copies the editor's checked input into a formula definition and works out how a save changes the
 * count of common sub-chart formulas. StoreFormula writes the fields in place and lets StoreParams
 * report whether the parameter set changed, which decides at the end whether the per-period table
 * is reset. It refuses nothing itself, so TestFormula and the name checks belong before it.
 */
#include "formulaui/FormulaEditorSave.h"

#include "formula/FormulaNameLists.h"

#include <algorithm>
#include <cwchar>

namespace pxr9::formulaui {

namespace {

constexpr wchar_t kShortTerm[] = L"短期";
constexpr wchar_t kMiddleTerm[] = L"中期";
constexpr wchar_t kLongTerm[] = L"长期";

float ToFloat(const CString& text)
{
    return std::wcstof(text.GetString(), nullptr);
}

// Stores the declared parameters; true when a name changed (letter case counts) so that the
// per-period values no longer belong to the parameters.
bool StoreParams(CFormularContent& formula, const FormulaEditorInput& input)
{
    const int count = DeclaredParamCount(input.params);
    formula.m_fixed.paramCount = static_cast<std::uint8_t>(count);
    bool renamed = false;
    for (int index = 0; index < count; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        const FormulaParamTexts& param = input.params[slot];
        // The old name must be compared before the next line overwrites it. Names are stored in
        // lower case, so typing "N" over a stored "n" counts as a change.
        renamed = renamed || formula.m_paramNames[slot] != param.name;
        formula.m_paramNames[slot] = param.name;
        formula.m_paramNames[slot].MakeLower();
        formula.m_fixed.maximum[index] = ToFloat(param.maximum);
        formula.m_fixed.minimum[index] = ToFloat(param.minimum);
        // With a period chosen, the value column does not hold defaults, so the stored defaults
        // stay as they are.
        if (input.periodKey == -1) {
            formula.m_fixed.defaults[index] = ToFloat(param.value);
        }
    }
    // A different count also means a change: with three entries in the table, a fourth parameter
    // forces a reset even if the first three names are the same.
    return renamed || static_cast<int>(formula.m_periodParams.size()) != count;
}

CString KnownHorizon(const CString& horizon)
{
    // Any other text, an empty one included, becomes the middle term.
    return horizon == kShortTerm || horizon == kMiddleTerm || horizon == kLongTerm ? horizon : CString(kMiddleTerm);
}

} // namespace

void StoreFormula(CFormularContent& formula, const FormulaEditorInput& input, formula::FormulaNameLists* kinds)
{
    if (input.mode == kIndicatorFormulaMode) {
        const FormulaLevels levels = ParseLevels(input.levelsText);
        // All seven slots are written, so lines removed in the editor disappear from the
        // definition too.
        std::copy(levels.begin(), levels.end(), formula.m_fixed.levels);
        formula.m_fixed.mainChart = input.mainChart ? 1 : 0;
    }
    const bool paramsChanged = StoreParams(formula, input);
    formula.m_text = input.formulaText;
    formula.m_description = input.description;
    formula.m_name = input.name;
    formula.m_fixed.isProtected = input.passwordOn ? 1 : 0;
    // Switching protection off also clears the stored password.
    formula.m_password = input.passwordOn ? input.password : CString();
    formula.m_explanation = input.explanation;
    formula.m_horizon = KnownHorizon(input.horizon);
    std::copy(input.usablePeriods.begin(), input.usablePeriods.end(), formula.m_fixed.usablePeriods);
    formula.m_annotation = input.paramNotes;
    formula.m_category = input.kind;
    if (kinds != nullptr) {
        kinds->AddFormulaName(input.kind, formula::FormulaNameLists::kCategoryList);
    }
    formula.m_fixed.common = input.common ? 1 : 0;
    // The clamp keeps the index within the three language slots; the other two languages keep
    // their texts.
    const auto language = static_cast<std::size_t>(std::clamp(input.languageIndex, 0, 2));
    formula.m_descriptionLang[language] = input.description;
    formula.m_annotationLang[language] = input.paramNotes;
    formula.m_explanationLang[language] = input.explanation;
    if (paramsChanged) {
        formula.ResetPeriodParams();
    }
}

int AdjustCommonSubChartCount(int count, bool wasCommon, bool wasMain, bool isCommon, bool isMain)
{
    if (!wasCommon && isCommon && !isMain) {
        return count + 1;
    }
    // A formula that stays common enters the count when it moves from the main chart to a
    // sub-chart, 3 becoming 4, and leaves it on the way back.
    if (wasCommon && isCommon && wasMain && !isMain) {
        return count + 1;
    }
    if (wasCommon && !isCommon && !isMain) {
        return count - 1;
    }
    if (wasCommon && isCommon && !wasMain && isMain) {
        return count - 1;
    }
    return count;
}

} // namespace pxr9::formulaui
