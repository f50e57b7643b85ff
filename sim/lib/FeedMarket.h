#pragma once
// The market the feed service shows: one price path per symbol of the catalog, and the live
// quote of each symbol with its trading day's open, high, low and volume. Used on the service's
// thread only.

#include "outside/barfetch/KDataRecords.h"
#include "sim/lib/PricePath.h"
#include "sim/lib/SymbolCatalog.h"

#include <cstdint>
#include <map>

namespace pxr9::sim {

class FeedMarket final
{
public:
    // The catalog must outlive the market.
    FeedMarket(const SymbolCatalog& catalog, std::uint64_t seed);

    [[nodiscard]] const SymbolCatalog& Catalog() const { return m_catalog; }
    // Null for a code the catalog does not have.
    [[nodiscard]] const PricePath* FindPath(std::int32_t codeId) const;

    // The quote of a known code at a time in UTC milliseconds. The same time gives the same quote.
    [[nodiscard]] MarketInfo Quote(std::int32_t codeId, std::int64_t nowMs);
    // From now on the code's price is this one, not its path's (an operator's quote of the trade
    // server, so the terminal sees the price the broker values at).
    void Pin(std::int32_t codeId, double price) { m_pinned[codeId] = price; }
    // Five levels of bids and asks around a quote.
    [[nodiscard]] BuySellRecord Depth(const MarketInfo& quote) const;

private:
    // What a symbol traded so far in its current trading day, up to the last whole minute.
    struct DayTotals
    {
        std::int64_t day = 0;
        std::int64_t minutesCounted = 0;
        double high = 0;
        double low = 0;
        double volume = 0;
        double amount = 0;
    };

    void CountMinutes(const PricePath& path, DayTotals& totals, std::int64_t now) const;

    const SymbolCatalog& m_catalog;
    std::map<std::int32_t, PricePath> m_paths;
    std::map<std::int32_t, DayTotals> m_days;
    std::map<std::int32_t, double> m_pinned; // code id -> the price it keeps
};

} // namespace pxr9::sim
