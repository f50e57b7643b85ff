#pragma once
// Brings the trade products up to date after the symbol lists, the positions or the quotes have
// arrived: their USD cross products, their first prices (and every trade window with them), and
// the links between position rows and products. Works on copies of the store's maps, so the
// notifications it causes cannot invalidate its walk. UI thread.

#include "marketdata/QuoteView.h"
#include "outside/barfetch/KDataRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeProduct.h"

#include <cstdint>
#include <optional>
#include <vector>

class CTradeData;

namespace pxr9::trading {

class DealNotifier;
class PositionProcessor;
class ProductsInTrade;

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
    // The quote store changed the code's quote: the product takes it, its positions and those it
    // converts are recomputed, and the order, close and stop-loss windows and the panel's order
    // rows are refreshed. A code without a product (a cross taken from the dictionary) recomputes
    // and refreshes the positions whose profits convert through it; a code without a quote
    // changes nothing. 0 sweeps every product that has a code, as RefreshChangedQuotes does when
    // everything changed.
    void RefreshQuote(int codeId);
    // Every code may have changed (the store's busy flush): as RefreshQuote(0), except that a
    // product whose code's quote was not written since the last sweep is left as it is, unless
    // the dictionary, the symbol records or the positions and orders changed since then (each
    // changes what a refresh gives, so then every product is refreshed). In both sweeps a product
    // the account does not trade in and no order window shows only takes its prices.
    void RefreshChangedQuotes();
    // The quote list arrived: every product not quoted yet whose code the dictionary knows takes
    // its quote, as RefreshQuote does, and the panel's position rows of it are refreshed.
    void QuoteUnquotedProducts();

private:
    void ApplyQuote(TradeProduct& product, int codeId, const pxr9::marketdata::QuotePrices& quote,
                    bool withPositionRows, const ProductsInTrade& inTrade);
    void RefreshEveryQuote();
    // A quote of a code no product has: the positions converting through it are recomputed and
    // their panel rows refreshed.
    void RecalcConvertedThrough(int codeId, const ProductsInTrade& inTrade);
    // The panel rows of the products converting through the code, other than the quoted one.
    void RefreshConvertedRows(const TradeProduct* quoted, int codeId, const ProductsInTrade& inTrade);
    // The quote code of every product that has one, and the cross codes of held positions that
    // no product has.
    [[nodiscard]] std::vector<int> ProductCodeIds() const;
    // Each code's product takes its quote. Only the products the account trades in and those an
    // order window shows are handed to the windows and their profits recomputed: a quote of
    // another product changes nothing they show, and a window opening on one reads it then.
    void SweepQuotes(const std::vector<int>& codeIds);

    // What a refresh reads besides the quote; a sweep skips unwritten quotes only while these stay.
    struct RefreshInputs
    {
        std::uint64_t dictionary = 0;
        std::uint64_t symbols = 0;
        std::uint64_t book = 0;
        bool operator==(const RefreshInputs&) const = default;
    };
    [[nodiscard]] RefreshInputs CurrentInputs() const;
    struct Sweep
    {
        RefreshInputs inputs;
        std::uint64_t writeStamp = 0; // the quote store's write stamp the sweep brought products up to
    };

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    PositionProcessor& m_positions;
    DealNotifier& m_deals;
    std::optional<Sweep> m_lastSweep; // none before the first sweep
};

} // namespace pxr9::trading
