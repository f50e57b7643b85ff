/*
 * Gathers the rows for a typed text from three sources in a fixed order: hot keys, formulas,
 * symbols. The row order decides which row is selected, and the number of finds decides the width
 * of the name column.
 */
#include "quotes/logic/WizardSearch.h"

#include "foundation/ConfigHotKeys.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/TradeSide.h"

#include <map>

namespace pxr9::quotes {
namespace {

// A symbol is left out only when the trade side knows its code as a trade name and has it
// disabled.
bool IsDisabledTradeSymbol(const CodeInfo& info)
{
    const marketdata::ITradeSide& tradeSide = marketdata::GetTradeSide();
    const std::optional<int> code = tradeSide.GetCodeIdByTradeName(info.strCode);
    if (!code)
        return false;
    // A code without a symbol record counts as not disabled, so its row stays.
    const auto symbol = tradeSide.GetSymbolInfo(*code);
    return symbol && !symbol->enabled;
}

} // namespace

WizardResult SearchWizard(const CString& typed)
{
    WizardResult result;
    if (typed.IsEmpty())
        return result;
    int found = 0;
    for (const auto& record : pxr9::foundation::CurrentHotKeys().FindEnterHotKeys(typed)) {
        result.rows.push_back({record->GetName(), CString(), kWizardCommandRow});
        ++found;
    }
    CData& hub = *CData::GetInstance();
    std::map<CString, marketdata::FormulaSummary> formulas;
    hub.GetKLineData().GetFormulas().SearchFormula(typed, formulas);
    for (const auto& [name, formula] : formulas) {
        result.rows.push_back({formula.name, formula.description, kWizardFormulaRow});
        ++found;
    }
    // Keyed by the dictionary's order number; a multimap keeps symbols that share one.
    std::multimap<int, CodeInfo> symbols;
    hub.GetDict().SearchCode(typed, symbols);
    for (const auto& [order, info] : symbols) {
        // Counted before the filter: 12 rows shown plus 2 disabled symbols make 14 and give the
        // narrow column.
        ++found;
        if (!IsDisabledTradeSymbol(info))
            result.rows.push_back({info.strCode, info.strDisplayName, info.nCodeId});
    }
    if (!result.rows.empty())
        result.selected = 0;
    result.nameColumnWidth = found < kWizardScrollThreshold ? kWizardWideNameColumn : kWizardNarrowNameColumn;
    // An exact match replaces the default row 0; the first one wins, so a command or formula goes
    // before a symbol of the same id.
    for (std::size_t row = 0; row < result.rows.size(); ++row) {
        if (result.rows[row].id == typed) {
            result.selected = static_cast<int>(row);
            break;
        }
    }
    return result;
}

} // namespace pxr9::quotes
