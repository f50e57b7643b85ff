#pragma once
// Brings the trade products up to date after the symbol lists, the positions or the quotes have
// arrived: their USD cross products, their first prices (and every trade window with them), and
// the links between position rows and products. Works on copies of the store's maps, so the
// notifications it causes cannot invalidate its walk. UI thread.

#include "outside/barfetch/KDataRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeProduct.h"

class CTradeData;

namespace pxr9::trading {

class DealNotifier;
class PositionProcessor;

// Finds the product converting the product's profit currency into USD (trade products first, then
// the dictionary) and stores it in the product's cross fields; each miss is logged at level 3 with
// the symbol's name through the given format. Products with a USD side are left as they are.
void ResolveUsdCross(const CTradeData& store, TradeProduct& product, const wchar_t* missingInTrade,
                     const wchar_t* missingInDictionary);

class ProductDataRefresher final
{
public:
    ProductDataRefresher(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state,
                         PositionProcessor& positions, DealNotifier& deals);

    void UpdateAllProductData();
    void FirstReqTick();
    void LinkPositionsToProducts();
    // A new quote of a code: copied into its product, and the profits of the positions of that
    // product and of the products it converts into USD are recomputed.
    void OnQuote(int codeId, const MarketInfo& quote);
    // The quote store changed the code's quote (0: every product that has a code): the product
    // takes it, its positions and those it converts are recomputed, and the order, close and
    // stop-loss windows and the panel's order rows are refreshed. A code without a product or
    // without a quote changes nothing.
    void RefreshQuote(int codeId);
    // The quote list arrived: every product not quoted yet whose code the dictionary knows takes
    // its quote, as RefreshQuote does, and the panel's position rows of it are refreshed.
    void QuoteUnquotedProducts();

private:
    void ApplyQuote(TradeProduct& product, int codeId, const MarketInfo& quote, bool withPositionRows);

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    PositionProcessor& m_positions;
    DealNotifier& m_deals;
};

} // namespace pxr9::trading
