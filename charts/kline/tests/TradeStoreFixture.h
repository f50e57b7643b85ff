/*
 * Fills the process-wide trade store directly, so chart tests can have positions and orders
 * without a trading session. Constructing the fixture drops the current store and registers one
 * product; the other methods then write rows, orders and totals for that product into the store's
 * book. Position rows and product totals are separate entries, so adding or removing a position
 * has to touch both. Since the store is a singleton, two fixtures must not be alive at once.
 */
#pragma once
// A trade store holding one product for a chart code, and the positions, orders and product totals
// the trade session would put there.

#include "marketdata/CodeKey.h"
#include "trading/TradeData.h"

#include <memory>
#include <string>

namespace pxr9::kline::testing {

class TradeStoreFixture
{
public:
    explicit TradeStoreFixture(int codeId, const std::wstring& symbolName = L"EURUSD", int digits = 3)
        : m_symbolName(symbolName)
    {
        // Must come before the first Store() call, or the product would land in the instance being
        // dropped.
        CTradeData::DestroyInstance();
        auto symbol = std::make_shared<PXR9_DATA_SYMBOL>();
        symbol->name.Set(symbolName);
        symbol->digits = static_cast<std::uint8_t>(digits);
        m_product = std::make_shared<TradeProduct>();
        // Narrows character by character, so the symbol name has to be plain ASCII.
        m_product->name = std::string(symbolName.begin(), symbolName.end());
        m_product->source = IdToKey(codeId);
        m_product->symbol = symbol;
        m_product->codeId = codeId;
        Store().AddProduct(m_product);
    }
    ~TradeStoreFixture() { CTradeData::DestroyInstance(); }
    // A copy's destructor would destroy the store while the other fixture still relies on it.
    TradeStoreFixture(const TradeStoreFixture&) = delete;
    TradeStoreFixture& operator=(const TradeStoreFixture&) = delete;

    static CTradeData& Store() { return *CTradeData::GetInstance(); }

    // An open position with its row and its share of the product's totals.
    void AddPosition(std::uint32_t id, std::uint8_t direction, double lots, double openPrice, double stopLoss,
                     double takeProfit, std::int64_t openTime)
    {
        auto row = std::make_shared<TradePositionRow>();
        row->row.id.Set(std::to_wstring(id));
        row->row.code.Set(m_product->name);
        row->row.dir = direction;
        row->row.lots = lots;
        row->row.openprice = openPrice;
        row->row.stoploss = stopLoss;
        row->row.takeprofit = takeProfit;
        row->row.opentime = openTime;
        row->SetProduct(m_product);
        Store().Book().AddPositionRow(row);
        // The amount is price times lots: 2 lots opened at 1.5 contribute 3.0.
        Store().Book().AddProductInfo(
            ProductInfo{m_product->name, pxr9::qkconnect::DirectionOf(direction), lots, openPrice * lots, 0});
    }

    // Edits the stored row in place through its shared pointer; lots and open price stay, so the
    // totals need no change. The id must already have been added.
    void ChangePosition(std::uint32_t id, double stopLoss, double takeProfit)
    {
        const TradePositionRowPtr row = Store().Book().GetPositionRow(CString(std::to_wstring(id).c_str()));
        row->row.stoploss = stopLoss;
        row->row.takeprofit = takeProfit;
    }

    void RemovePosition(std::uint32_t id)
    {
        const CString idText(std::to_wstring(id).c_str());
        const TradePositionRowPtr row = Store().Book().GetPositionRow(idText);
        // Rebuilds the entry AddPosition made from the row's own values, so the row is read before
        // it is removed.
        Store().Book().DeleteProductInfo(ProductInfo{m_product->name, pxr9::qkconnect::DirectionOf(row->row.dir),
                                                     row->row.lots, row->row.openprice * row->row.lots, 0});
        Store().Book().RemovePositionRow(idText);
    }

    // Unlike a position, a pending order adds nothing to the product totals.
    void AddOrder(std::uint32_t id, std::uint8_t direction, double lots, double price, double stopLoss,
                  double takeProfit, std::int64_t time)
    {
        PXR9_DATA_ORDER order;
        order.id = id;
        order.dir = direction;
        order.volume = lots;
        order.price = price;
        order.stoploss = stopLoss;
        order.takeprofit = takeProfit;
        order.time = time;
        order.symbol.Set(m_symbolName);
        Store().Book().AddOrUpdateOrder(order);
    }

private:
    std::wstring m_symbolName;
    TradeProductPtr m_product;
};

} // namespace pxr9::kline::testing
