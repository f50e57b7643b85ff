/*
 * Walks the store's position rows and orders once and keeps the products found in a set and in
 * lists by cross code, which the later lookups read. It holds raw pointers and owns nothing, so
 * the products must stay alive elsewhere while the result is in use.
 */
#include "trading/ProductsInTrade.h"

#include "marketdata/CodeKey.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace pxr9::trading {

ProductsInTrade ProductsInTrade::Of(const CTradeData& store)
{
    ProductsInTrade inTrade;
    for (const auto& [id, row] : store.Book().GetPositionRows()) {
        TradeProduct* product = row->product.get();
        if (product == nullptr)
            continue;
        inTrade.m_traded.insert(product);
        std::vector<TradeProduct*>& converted = inTrade.m_convertedByCross[row->crossCodeId];
        // Several rows of one product sharing a cross add it once, so callers don't handle it
        // twice.
        if (std::find(converted.begin(), converted.end(), product) == converted.end())
            converted.push_back(product);
    }
    for (const auto& [id, order] : store.Book().GetOrders())
        if (const TradeProductPtr product = store.GetProductOfOrder(*order))
            inTrade.m_traded.insert(product.get());
    return inTrade;
}

bool ProductsInTrade::Contains(const TradeProduct& product, int codeId) const
{
    return !product.positionRows.empty() || m_traded.contains(&product) || m_convertedByCross.contains(codeId);
}

const std::vector<TradeProduct*>& ProductsInTrade::ConvertedThrough(int codeId) const
{
    // The result is a reference, so a miss needs an empty list that outlives the call.
    static const std::vector<TradeProduct*> kNone;
    const auto found = m_convertedByCross.find(codeId);
    return found == m_convertedByCross.end() ? kNone : found->second;
}

std::vector<int> ProductsInTrade::CrossCodesWithoutProduct(const CTradeData& store) const
{
    std::vector<int> codeIds;
    // Codes of zero or below are left out.
    for (const auto& [codeId, products] : m_convertedByCross)
        if (codeId > 0 && !store.GetProduct(IdToKey(codeId)))
            codeIds.push_back(codeId);
    return codeIds;
}

} // namespace pxr9::trading
