/*
 * Copies a product's symbol fields and prices into the structures the profit arithmetic reads,
 * with its USD cross nested as a second product. The structures point at this object's own
 * members, so it must outlive what Get returns and cannot be copied.
 */
#include "trading/ProfitView.h"

#include "marketdata/CodeKey.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"

namespace pxr9::trading {

void ProfitView::Fill(pxr9::marketdata::ProfitSymbol& symbol, const PXR9_DATA_SYMBOL& record)
{
    symbol.name = SymbolName(record);
    symbol.digits = record.digits;
    symbol.contractSize = record.contractsize;
    symbol.baseCurrency = CString(record.basecurrency.Get());
    symbol.profitCurrency = CString(record.profitcurrency.Get());
}

ProfitView::ProfitView(const CTradeData& store, const TradeProduct* product)
{
    // Both optionals stay empty, so Get returns null.
    if (product == nullptr)
        return;
    if (product->crossFound != 0) {
        // A cross code of the dictionary has no trade product; its quote still converts.
        const TradeProductPtr cross = store.GetProduct(IdToKey(product->crossCodeId));
        if (cross && cross->symbol)
            Fill(m_crossSymbol, *cross->symbol);
        // Without a cross product the symbol is null and both prices are 0, but the code is still
        // passed on.
        m_cross = pxr9::marketdata::ProfitProduct{cross && cross->symbol ? &m_crossSymbol : nullptr,
                                                  cross ? cross->buyPrice : 0.0,
                                                  cross ? cross->sellPrice : 0.0,
                                                  product->crossCodeId,
                                                  nullptr,
                                                  false};
    }
    if (product->symbol)
        Fill(m_symbol, *product->symbol);
    // Built after the cross because it takes the address of the value inside m_cross.
    m_product = pxr9::marketdata::ProfitProduct{
        product->symbol ? &m_symbol : nullptr, product->buyPrice,          product->sellPrice, product->codeId,
        m_cross ? &*m_cross : nullptr,         product->crossInverted != 0};
}

} // namespace pxr9::trading
