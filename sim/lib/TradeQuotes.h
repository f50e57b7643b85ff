#pragma once
// The prices the trade server fills at: the bid and ask of each trade symbol, from the same seeded
// price paths as the feed's live quotes (so the terminal trades at the prices it sees), unless a
// test has set a quote of its own for the symbol.

#include "sim/lib/PricePath.h"
#include "sim/lib/TradeCatalog.h"

#include <cstdint>
#include <map>
#include <string>

namespace pxr9::sim {

struct TradeQuote
{
    double bid = 0;
    double ask = 0;
};

class TradeQuotes final
{
public:
    // The catalog must outlive the quotes.
    TradeQuotes(const TradeCatalog& catalog, std::uint64_t seed);

    // The quote of a symbol at a time in UTC milliseconds.
    [[nodiscard]] TradeQuote QuoteOf(const TradeSymbol& symbol, std::int64_t nowMs) const;
    // From now on the symbol is quoted at this bid and ask.
    void SetQuote(const std::string& symbolName, TradeQuote quote);

private:
    std::map<std::string, PricePath> m_paths;
    std::map<std::string, TradeQuote> m_setQuotes;
};

} // namespace pxr9::sim
