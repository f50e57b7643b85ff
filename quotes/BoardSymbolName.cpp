/*
 * Chooses a product's display name: in English mode a contract product gets a contract name, and
 * everything else, including a code without a trade product, goes to the dictionary.
 */
#include "quotes/BoardSymbolName.h"

#include "foundation/Config.h"
#include "marketdata/Dict.h"
#include "marketdata/SymbolNameMode.h"
#include "trading/TradeShowNames.h"

namespace pxr9::quotes {
namespace {

constexpr int kContractSymbolType = 2;

} // namespace

CString BoardSymbolName(const CodeInfo& code, const TradeProduct* product, int nameMode)
{
    if (nameMode == CConfig::kNamesEnglish && product != nullptr && product->symbol &&
        product->symbol->type == kContractSymbolType) {
        // If the code's English name cannot be formatted as a contract, the product's own name
        // supplies the text.
        CString contract;
        return ::FormatContractName(code.strEnglishName, contract) ? contract : GetNameAfterSlash(product->name);
    }
    return pxr9::marketdata::SymbolNameForMode(code, nameMode);
}

} // namespace pxr9::quotes
