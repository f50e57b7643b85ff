/*
 * Turns the quote store's prices into the record the trade windows take; the newest-quote path
 * goes through the same conversion, so both give the same form.
 */
#include "trading/ProductQuote.h"

#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "trading/SymbolFields.h"

namespace pxr9::trading {

QuoteRecord MakeQuoteRecord(const TradeProduct& product, int codeId, const pxr9::marketdata::QuotePrices& quote)
{
    // A product without a symbol record still gives a quote, with an empty name.
    return QuoteRecord{quote.buy, quote.sell, quote.last, quote.high,
                       quote.low, quote.time, codeId,     product.symbol ? SymbolName(*product.symbol) : CString()};
}

std::optional<QuoteRecord> ReadNewestQuote(const TradeProduct& product, int codeId)
{
    const auto quote = CData::GetInstance()->GetMarketData().GetQuotePrices(codeId);
    if (!quote)
        return std::nullopt;
    return MakeQuoteRecord(product, codeId, *quote);
}

} // namespace pxr9::trading
