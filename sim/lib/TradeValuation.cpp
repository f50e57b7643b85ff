/*
 * Turns quotes and ledger entries into amounts in USD. The price methods pick one side of a quote,
 * Profit turns a price move into money and converts it, and Refresh and Figures apply this to one
 * position or a whole ledger. It holds just references to the catalog and quotes, and the caller
 * passes the time, so one nowMs prices a whole calculation.
 */
#include "sim/lib/TradeValuation.h"

#include <cmath>

namespace pxr9::sim {

double RoundCents(double amount)
{
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return std::round(amount * 100.0) / 100.0;
}

TradeValuation::TradeValuation(const TradeCatalog& catalog, const TradeQuotes& quotes)
    : m_catalog(catalog), m_quotes(quotes)
{
}

TradeQuote TradeValuation::QuoteOf(const TradeSymbol& symbol, std::int64_t nowMs) const
{
    return m_quotes.QuoteOf(symbol, nowMs);
}

double TradeValuation::ClosePrice(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction,
                                  std::int64_t nowMs) const
{
    const TradeQuote quote = QuoteOf(symbol, nowMs);
    return direction == pxr9::qkconnect::TradeDirection::kSell ? quote.ask : quote.bid;
}

double TradeValuation::OpenPrice(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction,
                                 std::int64_t nowMs) const
{
    const TradeQuote quote = QuoteOf(symbol, nowMs);
    return direction == pxr9::qkconnect::TradeDirection::kSell ? quote.bid : quote.ask;
}

double TradeValuation::Profit(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction, double volume,
                              double openPrice, double closePrice, std::int64_t nowMs) const
{
    const double move =
        direction == pxr9::qkconnect::TradeDirection::kSell ? openPrice - closePrice : closePrice - openPrice;
    // A buy of 0.5 lots from 1.1000 to 1.1020 with a contract size of 100000 gives 0.0020 * 0.5 *
    // 100000 = 100. Rounding waits until after the conversion.
    const double amount = move * volume * symbol.record.contractsize;
    return RoundCents(ToAccountCurrency(symbol, amount, nowMs));
}

double TradeValuation::ToAccountCurrency(const TradeSymbol& symbol, double amount, std::int64_t nowMs) const
{
    const std::string& currency = symbol.profitCurrency;
    if (currency == "USD")
        return amount;
    // The pairs are found by their codes: the broker may trade them under names of its own.
    if (const TradeSymbol* usdPair = m_catalog.FindSymbolByCode("USD" + currency)) {
        const double rate = QuoteOf(*usdPair, nowMs).bid;
        // At a USDJPY bid of 150, 15000 JPY become 100 USD. Without a positive rate the amount is
        // returned unconverted, which avoids dividing by zero.
        return rate > 0 ? amount / rate : amount;
    }
    if (const TradeSymbol* pairUsd = m_catalog.FindSymbolByCode(currency + "USD"))
        return amount * QuoteOf(*pairUsd, nowMs).bid;
    return amount;
}

double TradeValuation::MarginOf(const TradeSymbol& symbol, double volume)
{
    // No quote or conversion enters here, so margininit counts as account currency per lot.
    return RoundCents(volume * symbol.record.margininit);
}

void TradeValuation::Refresh(OpenPosition& position, std::int64_t nowMs) const
{
    _st_Data2_Pos& record = position.record;
    // Must be set first, as Profit reads it from the record.
    record.closeprice = ClosePrice(*position.symbol, pxr9::qkconnect::DirectionOf(record.dr), nowMs);
    record.profit = Profit(*position.symbol, pxr9::qkconnect::DirectionOf(record.dr), record.volume, record.price,
                           record.closeprice, nowMs);
}

AccountFigures TradeValuation::Figures(const AccountLedger& ledger, std::int64_t nowMs) const
{
    AccountFigures figures;
    figures.balance = ledger.balance;
    figures.credit = ledger.credit;
    double floating = 0;
    for (const auto& [id, position] : ledger.positions) {
        const _st_Data2_Pos& record = position.record;
        const double close = ClosePrice(*position.symbol, pxr9::qkconnect::DirectionOf(record.dr), nowMs);
        // Profit is computed afresh, so the ledger needs no Refresh beforehand. Swap and
        // commission are added as stored: a charge must be negative to lower the equity.
        floating += Profit(*position.symbol, pxr9::qkconnect::DirectionOf(record.dr), record.volume, record.price,
                           close, nowMs) +
                    record.swap + record.commission;
        figures.margin += MarginOf(*position.symbol, record.volume);
    }
    figures.equity = RoundCents(ledger.balance + ledger.credit + floating);
    figures.margin = RoundCents(figures.margin);
    figures.freeMargin = RoundCents(figures.equity - figures.margin);
    // Equity 950 with margin 200 gives 475 percent.
    figures.marginLevel = figures.margin > 0 ? RoundCents(figures.equity / figures.margin * 100.0) : 0.0;
    return figures;
}

} // namespace pxr9::sim
