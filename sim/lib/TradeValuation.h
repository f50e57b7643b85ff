#pragma once
// Prices an account on the broker: the closing price and floating profit of a position, amounts
// converted from a symbol's profit currency into the account currency (USD) through the USD pair
// of that currency, margins, and the account figures (equity, margin, free margin, margin level).

#include "outside/qkconnect/OrderRecords.h"
#include "sim/lib/AccountLedger.h"
#include "sim/lib/TradeCatalog.h"
#include "sim/lib/TradeQuotes.h"

#include <cstdint>

namespace pxr9::sim {

struct AccountFigures
{
    double balance = 0;
    double credit = 0;
    double equity = 0;
    double margin = 0;
    double freeMargin = 0;
    double marginLevel = 0; // equity / margin in percent; 0 without margin
};

class TradeValuation final
{
public:
    // Both must outlive the valuation.
    TradeValuation(const TradeCatalog& catalog, const TradeQuotes& quotes);

    [[nodiscard]] TradeQuote QuoteOf(const TradeSymbol& symbol, std::int64_t nowMs) const;
    // The price a position of this direction closes at: the bid for a buy, the ask for a sell.
    [[nodiscard]] double ClosePrice(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction,
                                    std::int64_t nowMs) const;
    // The price an order of this direction opens at: the ask for a buy, the bid for a sell.
    [[nodiscard]] double OpenPrice(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction,
                                   std::int64_t nowMs) const;
    // The profit of volume lots opened at openPrice and closed at closePrice, in the account
    // currency, rounded to cents.
    [[nodiscard]] double Profit(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction, double volume,
                                double openPrice, double closePrice, std::int64_t nowMs) const;
    // An amount of the symbol's profit currency in the account currency.
    [[nodiscard]] double ToAccountCurrency(const TradeSymbol& symbol, double amount, std::int64_t nowMs) const;
    [[nodiscard]] static double MarginOf(const TradeSymbol& symbol, double volume);
    // Refreshes the close price and profit of a position's record.
    void Refresh(OpenPosition& position, std::int64_t nowMs) const;
    [[nodiscard]] AccountFigures Figures(const AccountLedger& ledger, std::int64_t nowMs) const;

private:
    const TradeCatalog& m_catalog;
    const TradeQuotes& m_quotes;
};

// Rounds an amount to cents, half away from zero.
[[nodiscard]] double RoundCents(double amount);

} // namespace pxr9::sim
