#pragma once
// What the trade store's dispatch does with the positions/orders panel (implemented by the trade
// lists). UI thread; a panel without a window answers false / empty and ignores calls.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "trading/QuoteRecord.h"
#include "trading/TradeMsgInfo.h"

#include <string>

namespace pxr9::trading {

// The grids read for the trade summary.
enum class PanelGrid
{
    Positions,     // "ChiCang"
    PendingOrders, // "GuaDan"
    TodayDeals,    // "TodayDeal"
    TodayProfits,  // "TodayWin"
    Activity,      // "RealInfo"
};

class IPositionsPanel
{
public:
    [[nodiscard]] virtual bool HasPanelWindow() const = 0;
    virtual void InsertChiCangList(const PXR9_CHICANG_INDENT& row) = 0;
    virtual void UpdateChiCangList(const PXR9_CHICANG_INDENT& row) = 0;
    virtual bool RemoveChiCangList(const CString& positionIdText) = 0;
    virtual void RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& symbolName) = 0;
    virtual void InsertOrderList(const PXR9_DATA_ORDER& order) = 0;
    virtual void UpdateOrderList(const std::string& productName, int flag) = 0;
    virtual void RemoveOrderList(const PXR9_DATA_ORDER& order) = 0;
    // Rewrites the pending-order row of the order's id.
    virtual void UpdateOrderRow(const PXR9_DATA_ORDER& order) = 0;
    // Refreshes the account strip and repaints the panel.
    virtual void UpdateAccountInfo() = 0;
    virtual void RefreshAllProductNames() = 0;
    virtual void AddTodayDealRow(const PXR9_DATA_DEAL& deal) = 0;
    virtual void AddTodayWinRow(const PXR9_DATA_DEAL& deal) = 0;
    // Empties the today's-deal, today's-profit and third list grids and lays out the summary texts
    // (the settlement notice).
    virtual void ClearSettlementGrids() = 0;
    virtual void RefreshLayout() = 0;
    // The text of a cell of row 1 of a grid; empty when the grid has no data row.
    [[nodiscard]] virtual CString GetFirstRowCell(PanelGrid grid, int column) const = 0;
    // Adds a trade message to the end of the real-time information grid and shows it in the
    // latest-message line; the panel copies what it needs.
    virtual void InsertRealInfo(const TradeMsgInfo& message) = 0;

protected:
    ~IPositionsPanel() = default;
};

} // namespace pxr9::trading
