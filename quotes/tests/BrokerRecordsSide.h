#pragma once
// The trade side of a terminal logged in to the local broker, as far as the quote board asks it:
// the symbol records the broker's trade server lists (digits, enable flag, trade state, the two
// spreads in points, and no display name), found by the feed's code id. Everything else answers as
// on the all-tradable side.

#include "testsupport/AllTradableSide.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeCatalog.h"

#include <map>

namespace pxr9::quotes::testing {

class BrokerRecordsSide final : public AllTradableSide
{
public:
    BrokerRecordsSide()
    {
        for (const sim::TradeSymbol& symbol : m_trade.Symbols())
            m_records.emplace(symbol.spec->codeId, &symbol);
    }

    std::optional<marketdata::TradeSymbolSummary> GetSymbolInfo(int codeId) const override
    {
        const sim::TradeSymbol* symbol = Find(codeId);
        if (symbol == nullptr)
            return std::nullopt;
        return marketdata::TradeSymbolSummary{
            symbol->record.digits, symbol->record.enable == 1, symbol->record.tradestate, {}};
    }
    std::optional<marketdata::TradeProductPricing> GetProductPricing(int codeId) const override
    {
        const sim::TradeSymbol* symbol = Find(codeId);
        if (symbol == nullptr)
            return std::nullopt;
        return marketdata::TradeProductPricing{symbol->record.digits, symbol->record.spread, symbol->record.spread2};
    }
    int GetDisplayDigits(int codeId) const override
    {
        const sim::TradeSymbol* symbol = Find(codeId);
        return symbol == nullptr ? 2 : symbol->record.digits;
    }

    [[nodiscard]] const sim::TradeSymbol* Find(int codeId) const
    {
        const auto found = m_records.find(codeId);
        return found == m_records.end() ? nullptr : found->second;
    }

private:
    sim::SymbolCatalog m_symbols;
    sim::TradeCatalog m_trade{m_symbols};
    std::map<int, const sim::TradeSymbol*> m_records;
};

} // namespace pxr9::quotes::testing
