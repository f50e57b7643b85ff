#include "trading/ProductDataRefresher.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "trading/DealNotifier.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/PositionProcessor.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"
#include "trading/TradeNameTranslation.h"

#include <algorithm>
#include <cmath>

namespace pxr9::trading {

namespace {

bool IsMissingPrice(double price)
{
    return price > -0.001 && price < 0.001;
}

void CopyQuote(TradeProduct& product, int codeId, const MarketInfo& quote)
{
    product.buyPrice = quote.fBuy;
    product.sellPrice = quote.fSell;
    product.lastPrice = quote.fPrice;
    product.codeId = codeId;
    product.quoteKnown = 1;
}

// The quote as the trade windows take it, named by the product's symbol.
QuoteRecord MakeQuoteRecord(const TradeProduct& product, int codeId, const MarketInfo& quote)
{
    return QuoteRecord{quote.fBuy, quote.fSell, quote.fPrice, quote.fHigh,
                       quote.fLow, quote.nTime, codeId,       product.symbol ? SymbolName(*product.symbol) : CString()};
}

} // namespace

ProductDataRefresher::ProductDataRefresher(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state,
                                           PositionProcessor& positions, DealNotifier& deals)
    : m_store(store), m_peers(peers), m_state(state), m_positions(positions), m_deals(deals)
{
}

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
    bool found = store.FindUsdCross(profit, codeId, &inverted);
    if (!found) {
        WriteRunLog(3, missingInTrade, name.GetString());
        int reversed = 0;
        found = CData::GetInstance()->GetDict().GetUsdCrossCodeId(profit, codeId, &reversed);
        inverted = reversed != 0;
        if (!found)
            WriteRunLog(3, missingInDictionary, name.GetString());
    }
    if (found) {
        product.crossCodeId = codeId;
        product.crossInverted = inverted ? 1 : 0;
    }
    product.crossFound = found ? 1 : 0;
}

void ProductDataRefresher::UpdateAllProductData()
{
    if (CData::GetInstance()->GetDict().GetCodeCount() == 0 || !m_state.symbolsLoaded)
        return;
    const ProductTable::ByName products = m_store.Products().GetBySymbolName();
    for (const auto& [name, product] : products)
        ResolveUsdCross(m_store, *product, L"UpdateAllProductData: %s cannot find cross trade symbol in PXR9!",
                        L"UpdateAllProductData: %s cannot find cross trade symbol in DataDict!");
}

void ProductDataRefresher::FirstReqTick()
{
    const ProductTable::ByName products = m_store.Products().GetByDisplayName();
    for (const auto& [displayName, product] : products) {
        if (!IsMissingPrice(product->buyPrice) && !IsMissingPrice(product->sellPrice))
            continue;
        int codeId = 0;
        MarketInfo quote{};
        if (GetCodeIdByTradeName(CStringToAnsi(displayName), codeId) && GetMarketByCodeId(codeId, quote)) {
            WriteRunLog(1, L"FirstReqTick: 1buy=%.5f,sale=%.5f,cur=%.5f", quote.fBuy, quote.fSell, quote.fPrice);
            CopyQuote(*product, codeId, quote);
        }
    }

    if (m_state.positionsLoaded)
        m_positions.FillPositionsOnce();
    if (m_state.ordersLoaded)
        m_positions.FillOrdersOnce();
    if (m_state.dealsLoaded)
        m_deals.ShowDealsOnce();

    for (const auto& [displayName, product] : products) {
        m_positions.RecalcProductPositions(product.get(), false, true);
        m_peers.panel.UpdateOrderList(product->name, 0);
        const int codeId = KeyToId(product->source);
        MarketInfo quote{};
        if (!GetMarketByCodeId(codeId, quote))
            continue;
        WriteRunLog(1, L"FirstReqTick: 2buy=%.5f,sale=%.5f,cur=%.5f", quote.fBuy, quote.fSell, quote.fPrice);
        CopyQuote(*product, codeId, quote);
        const QuoteRecord record = MakeQuoteRecord(*product, codeId, quote);
        m_peers.orders.RefreshOrderQuote(record, record.symbolName);
        m_peers.orders.RefreshClosePositions(record, record.symbolName);
        m_peers.panel.RefreshChiCangList(record, codeId, record.symbolName);
        m_peers.panel.UpdateAccountInfo();
        m_peers.orders.UpdateAccount();
        m_peers.orders.RefreshStopQuote(record, record.symbolName);
    }

    double floatingProfit = 0;
    double margin = 0;
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        floatingProfit += row->row.totalprofit;
        margin += CalcPositionMargin(*row);
    }
    m_store.m_dFloatingProfitTotal = floatingProfit;
    m_store.m_dMarginTotal = margin;
    LinkPositionsToProducts();
}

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
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [rowId = id](const TradePositionRow* entry) { return entry->Id() == rowId; });
        if (row->product == product && !listed)
            list.push_back(row.get());
        m_peers.panel.UpdateOrderList(product->name, 0);
    }
}

void ProductDataRefresher::OnQuote(int codeId, const MarketInfo& quote)
{
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    if (product)
        CopyQuote(*product, codeId, quote);
    m_positions.RecalcProfitForQuote(product.get(), codeId);
}

void ProductDataRefresher::RefreshQuote(int codeId)
{
    if (codeId == 0) {
        RefreshEveryQuote();
        return;
    }
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    MarketInfo quote{};
    if (!product || !GetMarketByCodeId(codeId, quote))
        return;
    ApplyQuote(*product, codeId, quote, false);
}

void ProductDataRefresher::RefreshEveryQuote()
{
    // Inputs and stamp are taken first: a change while the products are walked is seen next time.
    m_lastSweep = Sweep{CurrentInputs(), CData::GetInstance()->GetMarketData().GetWriteStamp()};
    for (const auto& [name, product] : m_store.Products().GetBySymbolName())
        if (product->codeId != 0)
            RefreshQuote(product->codeId);
}

void ProductDataRefresher::RefreshChangedQuotes()
{
    if (!m_lastSweep || m_lastSweep->inputs != CurrentInputs()) {
        RefreshEveryQuote();
        return;
    }
    const CMarketData::WrittenCodes written =
        CData::GetInstance()->GetMarketData().GetCodesWrittenSince(m_lastSweep->writeStamp);
    m_lastSweep->writeStamp = written.stamp;
    for (const int codeId : written.codeIds)
        if (codeId != 0)
            RefreshQuote(codeId);
}

ProductDataRefresher::RefreshInputs ProductDataRefresher::CurrentInputs() const
{
    return RefreshInputs{CData::GetInstance()->GetDict().GetGeneration(),
                         CInterfaceLockSymbol::GetInstance()->GetGeneration(), m_store.Book().GetGeneration()};
}

void ProductDataRefresher::QuoteUnquotedProducts()
{
    const ProductTable::ByName products = m_store.Products().GetBySymbolName();
    for (const auto& [name, product] : products) {
        if (product->quoteKnown != 0)
            continue;
        const int codeId = KeyToId(product->source);
        CodeInfo info;
        MarketInfo quote{};
        if (CData::GetInstance()->GetDict().GetCodeInfo(codeId, info) && GetMarketByCodeId(codeId, quote))
            ApplyQuote(*product, codeId, quote, true);
    }
}

void ProductDataRefresher::ApplyQuote(TradeProduct& product, int codeId, const MarketInfo& quote, bool withPositionRows)
{
    CopyQuote(product, codeId, quote);
    const QuoteRecord record = MakeQuoteRecord(product, codeId, quote);
    m_positions.RecalcProfitForQuote(&product, codeId);
    m_peers.orders.RefreshOrderQuote(record, record.symbolName);
    m_peers.orders.RefreshClosePositions(record, record.symbolName);
    m_peers.panel.UpdateOrderList(product.name, 0);
    m_peers.orders.RefreshStopQuote(record, record.symbolName);
    if (withPositionRows)
        m_peers.panel.RefreshChiCangList(record, codeId, record.symbolName);
}

} // namespace pxr9::trading
