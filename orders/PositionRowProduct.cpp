/*
 * Looks products up in the trade store by name, to give a position row's product a shared owner
 * and to match a quote with a product's cross code.
 */
#include "orders/PositionRowProduct.h"

#include "foundation/TextConvert.h"
#include "trading/TradeData.h"

namespace pxr9::orders {

PositionRowProduct HoldPositionRowProduct(const PXR9_CHICANG_INDENT& row)
{
    TradeProductPtr found = CTradeData::GetInstance()->GetProductBySymbolName(AnsiToCString(row.code.Get()));
    if (found) {
        // The address is taken first because the move leaves found empty.
        TradeProduct* const product = found.get();
        return {std::move(found), product};
    }
    return {nullptr, row.product};
}

bool IsCrossQuoteOf(const TradeProduct* product, const std::string& symbolName)
{
    if (product == nullptr || product->crossFound == 0 || product->crossCodeId == 0)
        return false;
    const CTradeData& store = *CTradeData::GetInstance();
    TradeProductPtr quoted = store.GetProductBySymbolName(AnsiToCString(symbolName));
    // The name is tried as given, then in its translated form.
    if (!quoted)
        quoted = store.GetProductByName(store.TranslateName(symbolName));
    return quoted && quoted->codeId == product->crossCodeId;
}

} // namespace pxr9::orders
