/*
 * Carries market quotes into the trade store's products and passes the effects on to position
 * profits, order windows and the panel. FirstReqTick does the initial fill and sets the store's
 * totals; after that RefreshQuote serves one code and the sweeps serve many. These later paths
 * meet in ApplyQuote, which stores the prices before anything is recomputed or redrawn. A code
 * without a product still counts when profits convert through it, and takes the shorter path of
 * RecalcConvertedThrough. m_lastSweep keeps the write stamp and the input generations that decide
 * whether the next sweep may be limited to changed codes.
 */
#include "trading/ProductDataRefresher.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "trading/DealNotifier.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/PositionProcessor.h"
#include "trading/ProductQuote.h"
#include "trading/ProductsInTrade.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"
#include "trading/TradeNameTranslation.h"

#include <algorithm>
#include <cmath>

namespace pxr9::trading {

namespace {

using pxr9::marketdata::QuotePrices;

// Treats a price within 0.001 of zero as not yet received, which avoids an exact comparison of
// doubles.
bool IsMissingPrice(double price)
{
    return price > -0.001 && price < 0.001;
}

// Sets the code id and the known flag together with the prices; QuoteUnquotedProducts skips a
// product once this flag is set.
void CopyQuote(TradeProduct& product, int codeId, const QuotePrices& quote)
{
    product.buyPrice = quote.buy;
    product.sellPrice = quote.sell;
    product.lastPrice = quote.last;
    product.codeId = codeId;
    product.quoteKnown = 1;
}

std::optional<QuotePrices> ReadPrices(int codeId)
{
    return CData::GetInstance()->GetMarketData().GetQuotePrices(codeId);
}

} // namespace

ProductDataRefresher::ProductDataRefresher(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state,
                                           PositionProcessor& positions, DealNotifier& deals)
    : m_store(store), m_peers(peers), m_state(state), m_positions(positions), m_deals(deals)
{
}

// Finds the code that converts the product's profit currency to USD. EURGBP needs one for GBP,
// while USDJPY and EURUSD return early because USD is already one side. The early returns leave
// the cross fields as they were.
void ResolveUsdCross(const CTradeData& store, TradeProduct& product, const wchar_t* missingInTrade,
                     const wchar_t* missingInDictionary)
{
    if (!product.symbol)
        return;
    const CString profit(product.symbol->profitcurrency.Get());
    if (profit == L"USD" || CString(product.symbol->basecurrency.Get()) == L"USD")
        return;
    const CString name = SymbolName(*product.symbol);
    bool inverted = false;
    int codeId = 0;
    // The trade store's own symbols come first; the dictionary is asked only when they have no
    // match, and it reports the direction as an int instead of a bool.
    bool found = store.FindUsdCross(profit, codeId, &inverted);
    if (!found) {
        WriteRunLog(3, missingInTrade, name.GetString());
        int reversed = 0;
        found = CData::GetInstance()->GetDict().GetUsdCrossCodeId(profit, codeId, &reversed);
        inverted = reversed != 0;
        if (!found)
            WriteRunLog(3, missingInDictionary, name.GetString());
    }
    // When both lookups fail only crossFound is cleared, so crossCodeId may still hold an earlier
    // id and must be read together with the flag.
    if (found) {
        product.crossCodeId = codeId;
        product.crossInverted = inverted ? 1 : 0;
    }
    product.crossFound = found ? 1 : 0;
}

void ProductDataRefresher::UpdateAllProductData()
{
    // Both sources of a cross must be there first; a call made too early changes nothing, so it
    // has to be repeated after loading.
    if (CData::GetInstance()->GetDict().GetCodeCount() == 0 || !m_state.symbolsLoaded)
        return;
    const ProductTable::ByName products = m_store.Products().GetBySymbolName();
    for (const auto& [name, product] : products)
        ResolveUsdCross(m_store, *product, L"UpdateAllProductData: %s cannot find cross trade symbol in PXR9!",
                        L"UpdateAllProductData: %s cannot find cross trade symbol in DataDict!");
}

// Works in two passes: the first fills missing prices for all products, so that the profits
// computed in the second, which may convert through another product's code, find as many prices as
// possible. The lists are filled in between, and totals and row links come last.
void ProductDataRefresher::FirstReqTick()
{
    const ProductTable::ByName products = m_store.Products().GetByDisplayName();
    for (const auto& [displayName, product] : products) {
        // A product is skipped only when both sides have a price; one missing side is enough to
        // read the quote again.
        if (!IsMissingPrice(product->buyPrice) && !IsMissingPrice(product->sellPrice))
            continue;
        int codeId = 0;
        if (!GetCodeIdByTradeName(CStringToAnsi(displayName), codeId))
            continue;
        if (const std::optional<QuotePrices> quote = ReadPrices(codeId)) {
            WriteRunLog(1, L"FirstReqTick: 1buy=%.5f,sale=%.5f,cur=%.5f", quote->buy, quote->sell, quote->last);
            CopyQuote(*product, codeId, *quote);
        }
    }

    // Each list is shown only if its data has already arrived.
    if (m_state.positionsLoaded)
        m_positions.FillPositionsOnce();
    if (m_state.ordersLoaded)
        m_positions.FillOrdersOnce();
    if (m_state.dealsLoaded)
        m_deals.ShowDealsOnce();

    for (const auto& [displayName, product] : products) {
        // The false keeps this call from adding to the store's totals, which are set from all rows
        // after the loop.
        m_positions.RecalcProductPositions(product.get(), false, true);
        m_peers.panel.UpdateOrderList(product->name, 0);
        // This pass takes the code from the product's source key, not from the display name as
        // above, and CopyQuote then stores that code in the product.
        const int codeId = KeyToId(product->source);
        const std::optional<QuotePrices> quote = ReadPrices(codeId);
        if (!quote)
            continue;
        WriteRunLog(1, L"FirstReqTick: 2buy=%.5f,sale=%.5f,cur=%.5f", quote->buy, quote->sell, quote->last);
        CopyQuote(*product, codeId, *quote);
        const QuoteRecord record = MakeQuoteRecord(*product, codeId, *quote);
        m_peers.orders.RefreshOrderQuote(record, record.symbolName);
        m_peers.orders.RefreshClosePositions(record, record.symbolName);
        m_peers.panel.RefreshChiCangList(record, codeId, record.symbolName);
        m_peers.panel.UpdateAccountInfo();
        m_peers.orders.UpdateAccount();
        m_peers.orders.RefreshStopQuote(record, record.symbolName);
    }

    double floatingProfit = 0;
    double margin = 0;
    // Sums over every row of the book and then assigns, so running this again replaces the totals
    // instead of counting rows twice.
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        floatingProfit += row->row.totalprofit;
        margin += CalcPositionMargin(*row);
    }
    m_store.m_dFloatingProfitTotal = floatingProfit;
    m_store.m_dMarginTotal = margin;
    LinkPositionsToProducts();
}

// Ties the book's rows to products by translated display name. Repeated calls are harmless: a row
// that already has a product keeps it, and a listed row is not added again.
void ProductDataRefresher::LinkPositionsToProducts()
{
    const PositionBook::RowMap rows = m_store.Book().GetPositionRows();
    const ProductTable::ByName products = m_store.Products().GetByDisplayName();
    for (const auto& [id, row] : rows) {
        const auto found = products.find(AnsiToCString(m_store.TranslateName(row->row.code.Get())));
        if (found == products.end())
            continue;
        const TradeProductPtr& product = found->second;
        // A row belongs to one product: it joins the list of the product it points at.
        if (!row->product)
            row->SetProduct(product);
        auto& list = product->positionRows;
        // Compares by position id, so a row object that replaced another with the same id does not
        // produce a second entry.
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [rowId = id](const TradePositionRow* entry) { return entry->Id() == rowId; });
        // The list holds plain pointers that do not keep a row alive; the row is owned elsewhere,
        // so whoever drops it must also take it off this list.
        if (row->product == product && !listed)
            list.push_back(row.get());
        m_peers.panel.UpdateOrderList(product->name, 0);
    }
}

// Code 0 stands for all codes. An unreadable quote leaves the product's old prices in place. The
// sweep stamp is not moved here, so the next changed-only sweep may handle the same code again.
void ProductDataRefresher::RefreshQuote(int codeId)
{
    if (codeId == 0) {
        RefreshEveryQuote();
        return;
    }
    const std::optional<QuotePrices> quote = ReadPrices(codeId);
    if (!quote)
        return;
    const ProductsInTrade inTrade = ProductsInTrade::Of(m_store);
    if (const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId)))
        ApplyQuote(*product, codeId, *quote, false, inTrade);
    else
        RecalcConvertedThrough(codeId, inTrade);
}

// Collects the codes a sweep has to look at: conversion codes that have no product of their own,
// then the products' codes. A product whose codeId is still 0 is left out.
std::vector<int> ProductDataRefresher::ProductCodeIds() const
{
    std::vector<int> codeIds = ProductsInTrade::Of(m_store).CrossCodesWithoutProduct(m_store);
    for (const auto& [name, product] : m_store.Products().GetBySymbolName())
        if (product->codeId != 0)
            codeIds.push_back(product->codeId);
    return codeIds;
}

// Handles all codes whether or not their quotes changed, and sets the baseline that
// RefreshChangedQuotes compares with.
void ProductDataRefresher::RefreshEveryQuote()
{
    // Inputs and stamp are taken first: a change while the products are walked is seen next time.
    m_lastSweep = Sweep{CurrentInputs(), CData::GetInstance()->GetMarketData().GetWriteStamp()};
    SweepQuotes(ProductCodeIds());
}

void ProductDataRefresher::RefreshChangedQuotes()
{
    // Without a baseline, or after a change in the dictionary, the interface lock symbols or the
    // position book, an unchanged quote can still need new results, so the stamp alone is not
    // enough.
    if (!m_lastSweep || m_lastSweep->inputs != CurrentInputs()) {
        RefreshEveryQuote();
        return;
    }
    // Only the products' codes are asked about: the feed writes the quotes of thousands of codes
    // no product trades.
    const CMarketData::WrittenCodes written =
        CData::GetInstance()->GetMarketData().GetCodesWrittenSince(m_lastSweep->writeStamp, ProductCodeIds());
    // Uses the stamp that came with the list, not one read after the sweep, so a quote written
    // while sweeping is still reported next time.
    m_lastSweep->writeStamp = written.stamp;
    SweepQuotes(written.codeIds);
}

void ProductDataRefresher::SweepQuotes(const std::vector<int>& codeIds)
{
    // Taken once for the whole sweep, since building it per code would repeat the same work.
    const ProductsInTrade inTrade = ProductsInTrade::Of(m_store);
    for (const int codeId : codeIds) {
        const TradeProductPtr product = codeId != 0 ? m_store.GetProduct(IdToKey(codeId)) : nullptr;
        const std::optional<QuotePrices> quote = codeId != 0 ? ReadPrices(codeId) : std::nullopt;
        if (!quote)
            continue;
        // Three cases: a code without a product only affects profits converted through it; a
        // product in trade or shown in an order window gets the full update; any other product
        // just stores the prices, which keeps them current without recomputing or redrawing.
        if (!product)
            RecalcConvertedThrough(codeId, inTrade);
        else if (inTrade.Contains(*product, codeId) || m_peers.orders.ShowsProduct(product->name, codeId))
            ApplyQuote(*product, codeId, *quote, false, inTrade);
        else
            CopyQuote(*product, codeId, *quote);
    }
}

ProductDataRefresher::RefreshInputs ProductDataRefresher::CurrentInputs() const
{
    return RefreshInputs{CData::GetInstance()->GetDict().GetGeneration(),
                         CInterfaceLockSymbol::GetInstance()->GetGeneration(), m_store.Book().GetGeneration()};
}

// Gives a first quote to products that have none. A product whose quote cannot be read stays
// unknown and is tried again on the next call.
void ProductDataRefresher::QuoteUnquotedProducts()
{
    const ProductTable::ByName products = m_store.Products().GetBySymbolName();
    const ProductsInTrade inTrade = ProductsInTrade::Of(m_store);
    for (const auto& [name, product] : products) {
        if (product->quoteKnown != 0)
            continue;
        const int codeId = KeyToId(product->source);
        // Passes true so that the position grid is refreshed as well, which the sweeps leave out.
        if (const std::optional<QuotePrices> quote = ReadPrices(codeId))
            ApplyQuote(*product, codeId, *quote, true, inTrade);
    }
}

void ProductDataRefresher::ApplyQuote(TradeProduct& product, int codeId, const QuotePrices& quote,
                                      bool withPositionRows, const ProductsInTrade& inTrade)
{
    // Must come first: the record and the profit calculations below work from the product, and
    // would otherwise see the previous prices.
    CopyQuote(product, codeId, quote);
    const QuoteRecord record = MakeQuoteRecord(product, codeId, quote);
    // Profits are recomputed before the windows and the panel are refreshed, so that these show
    // the new values.
    m_positions.RecalcProfitForQuote(&product, codeId, inTrade);
    RefreshConvertedRows(&product, codeId, inTrade);
    m_peers.orders.RefreshOrderQuote(record, record.symbolName);
    m_peers.orders.RefreshClosePositions(record, record.symbolName);
    m_peers.panel.UpdateOrderList(product.name, 0);
    m_peers.orders.RefreshStopQuote(record, record.symbolName);
    if (withPositionRows)
        m_peers.panel.RefreshChiCangList(record, codeId, record.symbolName);
}

void ProductDataRefresher::RecalcConvertedThrough(int codeId, const ProductsInTrade& inTrade)
{
    // Most of the work is avoided here when no product in trade converts through the code.
    if (inTrade.ConvertedThrough(codeId).empty())
        return;
    // The null product says that the code has no product of its own, leaving only the positions
    // that convert through it.
    m_positions.RecalcProfitForQuote(nullptr, codeId, inTrade);
    RefreshConvertedRows(nullptr, codeId, inTrade);
}

// Updates the order rows of products that convert through the code. The quoted product is left out
// because ApplyQuote updates it itself; a null pointer excludes none.
void ProductDataRefresher::RefreshConvertedRows(const TradeProduct* quoted, int codeId, const ProductsInTrade& inTrade)
{
    for (const TradeProduct* converted : inTrade.ConvertedThrough(codeId))
        if (converted != quoted)
            m_peers.panel.UpdateOrderList(converted->name, 0);
}

} // namespace pxr9::trading
