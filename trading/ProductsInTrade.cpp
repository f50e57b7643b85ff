#include "trading/ProductsInTrade.h"

#include "foundation/TextConvert.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace pxr9::trading {

namespace {

// The product a pending order is on: by its symbol name, else by its translated trade name.
TradeProductPtr ProductOfOrder(const CTradeData& store, const PXR9_DATA_ORDER& order)
{
    const CString symbol(order.symbol.Get().c_str());
    if (TradeProductPtr product = store.GetProductBySymbolName(symbol))
        return product;
    return store.GetProductByName(store.TranslateName(CStringToAnsi(symbol)));
}

} // namespace

ProductsInTrade ProductsInTrade::Of(const CTradeData& store)
{
    ProductsInTrade inTrade;
    for (const auto& [id, row] : store.Book().GetPositionRows()) {
        TradeProduct* product = row->product.get();
        if (product == nullptr)
            continue;
        inTrade.m_traded.insert(product);
        std::vector<TradeProduct*>& converted = inTrade.m_convertedByCross[row->crossCodeId];
        if (std::find(converted.begin(), converted.end(), product) == converted.end())
            converted.push_back(product);
    }
    for (const auto& [id, order] : store.Book().GetOrders())
        if (const TradeProductPtr product = ProductOfOrder(store, *order))
            inTrade.m_traded.insert(product.get());
    return inTrade;
}

bool ProductsInTrade::Contains(const TradeProduct& product, int codeId) const
{
    return !product.positionRows.empty() || m_traded.contains(&product) || m_convertedByCross.contains(codeId);
}

const std::vector<TradeProduct*>& ProductsInTrade::ConvertedThrough(int codeId) const
{
    static const std::vector<TradeProduct*> kNone;
    const auto found = m_convertedByCross.find(codeId);
    return found == m_convertedByCross.end() ? kNone : found->second;
}

} // namespace pxr9::trading
