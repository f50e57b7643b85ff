#include "orders/PositionRowProduct.h"

#include "foundation/TextConvert.h"
#include "trading/TradeData.h"

namespace pxr9::orders {

PositionRowProduct HoldPositionRowProduct(const PXR9_CHICANG_INDENT& row)
{
    TradeProductPtr found = CTradeData::GetInstance()->GetProductBySymbolName(AnsiToCString(row.code.Get()));
    if (found) {
        TradeProduct* const product = found.get();
        return {std::move(found), product};
    }
    return {nullptr, row.product};
}

} // namespace pxr9::orders
