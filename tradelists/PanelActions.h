#pragma once
// What the user can do on the rows of the positions panel: clicks, double clicks and context
// menus of the positions and pending-orders grids, the modify and cancel buttons, and the one
// command handler behind them that closes a position, sets its levels, modifies or cancels a
// pending order. Every action that opens a trade dialog or sends a cancel runs the trade guard
// first: the product may be closed now, no trade dialog waits for an answer (else that dialog is
// raised), and the trade channel is logged in.
//
// An action never keeps a record: it keeps the position id or the order number of its row (a menu
// remembers the one it was opened on) and asks the trade store for the record when it runs, so a
// row that went away meanwhile does nothing. The dialogs open through the order-entry actions;
// the cancel goes out through the session's request sender. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>

class CTradeData;
class CWnd;

namespace pxr9::orders {
class IOrderEntryActions;
}

namespace pxr9::tradelists {

class PositionsList;
class OrdersList;

// Command ids of the menus and cell actions (WM_COMMAND to the panel).
inline constexpr UINT kModifyOrderCommand = 1377;
inline constexpr UINT kCancelOrderCommand = 1378;
inline constexpr UINT kClosePositionCommand = 1379;
inline constexpr UINT kStopLevelsCommand = 1381;

class PanelActions final
{
public:
    PanelActions(CWnd& panel, PositionsList& positions, OrdersList& orders, CTradeData& store)
        : m_panel(panel), m_positions(positions), m_orders(orders), m_store(store)
    {
    }

    void SetOrderEntry(pxr9::orders::IOrderEntryActions* actions) { m_orderEntry = actions; }

    void OnPositionsClick(int row, int column);
    void OnPositionsDoubleClick(int row, int column);
    void OnPositionsRightClick(int row, CPoint screen);
    void OnOrdersClick(int row, int column);
    void OnOrdersDoubleClick(int row, int column);
    void OnOrdersRightClick(int row, CPoint screen);
    // The menu commands; true when the id is one of them.
    bool OnCommand(UINT id);
    void OnModifyOrderButton();
    void OnCancelOrderButton();

private:
    enum class Target
    {
        Position,
        Order,
    };
    // The product code of a row's record; empty when the row has none.
    [[nodiscard]] std::string PositionProduct(const CString& positionId) const;
    [[nodiscard]] std::string OrderProduct(std::uint32_t orderId) const;
    [[nodiscard]] CString PositionIdAt(int row) const;
    [[nodiscard]] std::uint32_t OrderIdAt(int row) const;
    // The first data row whose first cell is selected (the buttons' selection).
    [[nodiscard]] int SelectedOrderRow() const;

    bool PassTradeGuard(const std::string& product, UINT refusalCaption);
    [[nodiscard]] static bool IsTradeDialogFree();
    int Ask(const CString& text, const CString& caption, UINT flags);

    void ClosePosition(const CString& positionId, bool autoSubmit, bool atRowPrice);
    // The trade guard for closing the position (the refusal caption depends on `atRowPrice`);
    // false when the position is gone or the guard refused.
    bool PassCloseGuard(const CString& positionId, bool atRowPrice);
    // The close dialog filled with the position, once the guard has passed.
    void OpenCloseDialog(const CString& positionId, bool autoSubmit, bool atRowPrice);
    void SetStopLevels(const CString& positionId);
    void ModifyOrder(std::uint32_t orderId);
    void CancelOrder(std::uint32_t orderId);
    void ShowMenu(Target target, CPoint screen);

    CWnd& m_panel;
    PositionsList& m_positions;
    OrdersList& m_orders;
    CTradeData& m_store;
    pxr9::orders::IOrderEntryActions* m_orderEntry = nullptr;
    // The row a menu was opened on (its commands act on it).
    CString m_menuPosition;
    std::uint32_t m_menuOrder = 0;
};

} // namespace pxr9::tradelists
