#pragma once
// Turns the position, order and deal lists and the position commands into position rows of the
// trade store and the positions panel: row margins and profits, the store's totals and the
// per-product totals, chart trade lines, and the answers the waiting order windows wait for. Also
// recomputes the profits of a product's positions when its quote changes. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradePositionRow.h"

#include <cstdint>
#include <vector>

class CTradeData;

namespace pxr9::trading {

class ProductDataRefresher;
class ProductsInTrade;

// The margin of a row (rounded lots times the per-lot margin of the symbol, the holiday margin on a
// holiday), stored in the row; 0 without product or symbol record.
double CalcPositionMargin(TradePositionRow& row);
// Recomputes the row's floating profit, swap and total profit; returns the floating profit (0, and
// a log line, without product or symbol record).
double RecaleChicangProfit(const CTradeData& store, TradePositionRow& row);

class PositionProcessor final
{
public:
    PositionProcessor(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state);

    // Needed once the product refresh exists (it and this processor call each other).
    void SetRefresher(ProductDataRefresher& refresher) { m_refresher = &refresher; }

    void OnPositionAdd(const _st_Data2_Pos& position);
    void OnPositionUpdate(const _st_Data2_Pos& position, std::uint32_t sequence);
    void OnPositionClose(const _st_Data2_Pos& position);
    void RefreshPositionRow(const _st_Data2_Pos& position);

    void RecalcProductPositions(TradeProduct* product, bool addToTotal, bool withMargin);
    // The code's new quote: the profits of the product's positions and of the positions whose
    // profits convert through the code are recomputed.
    void RecalcProfitForQuote(TradeProduct* product, int crossKey);
    // The same with the account's products in trade already taken (a sweep takes them once).
    void RecalcProfitForQuote(TradeProduct* product, int crossKey, const ProductsInTrade& inTrade);

    // List pages (after login).
    void OnOrderListPage(const std::vector<PXR9_DATA_ORDER>& orders, bool decoded, bool finished, std::uint32_t offset);
    void OnPositionListPage(const std::vector<_st_Data2_Pos>& positions, bool decoded, bool finished,
                            std::uint32_t offset);
    // Today's deals come through DealNotifier's page handler; this is the fill of the panel.
    void FillPositionsOnce();
    void FillOrdersOnce();

    // The group profit product rule (group currency other than USD): the USD<currency> product,
    // else the dictionary's; the log text names the caller when the trade store has none.
    void ApplyGroupProfitRule(const wchar_t* missingLogFormat);

private:
    [[nodiscard]] TradePositionRowPtr MakeRow(const _st_Data2_Pos& position, bool bothLookups) const;
    void AfterPositionChange();

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    ProductDataRefresher* m_refresher = nullptr;
};

} // namespace pxr9::trading
