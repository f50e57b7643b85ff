#include "sim/lib/TradeQuotes.h"

namespace pxr9::sim {

TradeQuotes::TradeQuotes(const TradeCatalog& catalog, std::uint64_t seed)
{
    for (const TradeSymbol& symbol : catalog.Symbols())
        m_paths.emplace(symbol.name, PricePath(seed, *symbol.spec));
}

TradeQuote TradeQuotes::QuoteOf(const TradeSymbol& symbol, std::int64_t nowMs) const
{
    if (const auto set = m_setQuotes.find(symbol.name); set != m_setQuotes.end())
        return set->second;
    const SymbolSpec& spec = *symbol.spec;
    // As the feed quotes it: the path's price is the bid, the ask is a spread above.
    const double bid = RoundToDigits(m_paths.at(symbol.name).PriceAt(static_cast<double>(nowMs) / 1000.0), spec.digits);
    return {bid, RoundToDigits(bid + spec.spread, spec.digits)};
}

void TradeQuotes::SetQuote(const std::string& symbolName, TradeQuote quote)
{
    m_setQuotes[symbolName] = quote;
}

} // namespace pxr9::sim
