#pragma once
// The products the account trades in at one moment: those it holds positions of, those their
// profits are converted into USD through, and those it has pending orders on. A quote of any of
// them changes what the positions, profits, margin and order lists show; a quote of another
// product changes nothing there. Taken from the trade store once per quote sweep (its rows and
// orders do not change during one), so each product of the sweep is looked up in constant time.
// UI thread.

#include "trading/TradeProduct.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class CTradeData;

namespace pxr9::trading {

class ProductsInTrade final
{
public:
    [[nodiscard]] static ProductsInTrade Of(const CTradeData& store);

    // Whether the product (quoted under the code) is held, converts a held product's profit or
    // has a pending order.
    [[nodiscard]] bool Contains(const TradeProduct& product, int codeId) const;
    // The products whose positions' profits convert through the code's quote (each once).
    [[nodiscard]] const std::vector<TradeProduct*>& ConvertedThrough(int codeId) const;
    // The codes held positions convert through that no product of the store has (crosses taken
    // from the dictionary).
    [[nodiscard]] std::vector<int> CrossCodesWithoutProduct(const CTradeData& store) const;

private:
    std::unordered_set<const TradeProduct*> m_traded;                       // held or with a pending order
    std::unordered_map<int, std::vector<TradeProduct*>> m_convertedByCross; // cross code id -> held products
};

} // namespace pxr9::trading
