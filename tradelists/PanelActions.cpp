/*
 * Turns clicks, double clicks, menu choices and the two buttons into trade actions. A grid row is
 * first reduced to a position id or an order number, and an empty id or 0 ends the action quietly.
 * Double clicks, menus and the order cells park that id in m_menuPosition or m_menuOrder and go
 * through OnCommand, which takes it and clears it; the closing price, the stop levels and the
 * buttons call the action methods directly. Guards run before the action, and the record is read
 * from the store again after them, because a guard can show a box while the store goes on
 * changing.
 */
#include "tradelists/PanelActions.h"

#include "tradelists/OrdersList.h"
#include "tradelists/PositionsList.h"

#include "foundation/TextConvert.h"
#include "orders/OrderEntryActions.h"
#include "outside/plinthkit/SkinMenu.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"
#include "platform/gui/Wnd.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::tradelists {
namespace {

using pxr9::trading::SymbolQueries;
using pxr9::trading::session::GetCloseRefusalText;
using pxr9::trading::session::LangText;

// These numbers are language text ids: they reach the user only through LangText.
constexpr UINT kNoticeCaption = 10441;
constexpr UINT kCannotTradeCaption = 8029;
constexpr UINT kConfirmCancelText = 10437;
constexpr UINT kNoOrderToCancelText = 11545;
constexpr UINT kNoOrderToModifyText = 11557;
constexpr UINT kSelectOrderCaption = 11549;
constexpr UINT kNotTradingText = 11553;
constexpr UINT kSymbolNotTradableText = 8705;
constexpr UINT kWarningOk = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestionOkCancel = MB_ICONQUESTION | MB_OKCANCEL;
constexpr int kCloseModeAtOnce = 2;
constexpr int kClosePriceColumn = PositionsList::kClosePriceColumn;

bool IsLevelColumn(int column)
{
    return column == PositionsList::kStopLossColumn || column == PositionsList::kTakeProfitColumn;
}

std::string SymbolOf(const PXR9_DATA_ORDER& order)
{
    return CStringToAnsi(CString(order.symbol.Get()));
}

} // namespace

// The header, a row out of range and a row whose position has left the store all give an empty id,
// so callers need no range check of their own; CurrentRow's result can be passed in as it is.
CString PanelActions::PositionIdAt(int row) const
{
    const TradePositionRowPtr record = m_positions.RecordAt(row);
    return record ? record->Id() : CString();
}

// 0 stands for "no order" throughout this class, in m_menuOrder as well.
std::uint32_t PanelActions::OrderIdAt(int row) const
{
    const auto order = m_orders.RecordAt(row);
    return order ? order->id : 0;
}

// An empty id is not looked up. An empty result means the position is gone, and callers stop there
// without a message.
std::string PanelActions::PositionProduct(const CString& positionId) const
{
    const TradePositionRowPtr record = positionId.IsEmpty() ? nullptr : m_store.Book().GetPositionRow(positionId);
    return record ? std::string(record->row.code.Get()) : std::string();
}

std::string PanelActions::OrderProduct(std::uint32_t orderId) const
{
    const auto order = orderId == 0 ? nullptr : m_store.Book().GetOrder(orderId);
    return order ? SymbolOf(*order) : std::string();
}

// Row 0 is the header, so the loop runs up to and including RowCount. A selected row whose order
// has left the store is passed over, and a later selected row can still be found.
int PanelActions::SelectedOrderRow() const
{
    for (int row = 1; row <= m_orders.RowCount(); ++row)
        if (m_orders.IsRowSelected(row) && m_orders.RecordAt(row))
            return row;
    return -1;
}

int PanelActions::Ask(const CString& text, const CString& caption, UINT flags)
{
    return ui::ShowMessageDlgEx(text, caption, flags, m_panel.GetSafeHwnd());
}

// A missing dialog counts as not free. A true result therefore also tells the caller that
// GetTradeDialog() is not null at that moment, which the guard and both button handlers rely on
// when they call CheckLogin on it.
bool PanelActions::IsTradeDialogFree()
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (dialog == nullptr)
        return false;
    if (dialog->IsTradeDialogFree())
        return true;
    dialog->BringTradeDialogToFront();
    return false;
}

// The checks run from product to dialog to login and stop at the first that fails. Only the
// product check shows a refusal box here, its text chosen by the enabled flag and trade mode;
// `refusalCaption` serves that box alone.
bool PanelActions::PassTradeGuard(const std::string& product, UINT refusalCaption)
{
    const SymbolQueries queries(m_store);
    if (!queries.CanCloseByName(product)) {
        int enabled = 0;
        int tradeMode = 0;
        queries.GetTradeModeByName(product, enabled, tradeMode);
        Ask(GetCloseRefusalText(enabled, tradeMode), LangText(refusalCaption), kWarningOk);
        return false;
    }
    if (!IsTradeDialogFree())
        return false;
    return GetTradeDialog()->CheckLogin() != 0;
}

void PanelActions::OnPositionsClick(int row, int column)
{
    if (row == 0 && column == 0) {
        ToggleSymbolNames();
        return;
    }
    // Header cells other than the first end here, since row 0 has no record.
    const CString id = PositionIdAt(row);
    if (id.IsEmpty())
        return;
    if (column == kClosePriceColumn) {
        // The checks come first in every close mode: a refusal or the busy trade dialog shows even
        // where the click itself opens nothing (close mode 2 closes on a double click only).
        if (PassCloseGuard(id, true) && m_store.m_tradeSettings.closeMode != kCloseModeAtOnce)
            OpenCloseDialog(id, true, true);
    } else if (IsLevelColumn(column)) {
        SetStopLevels(id);
    }
}

// A double click on the closing price acts only in close mode 2, because in the other modes the
// single click has already opened the dialog. The level columns are left to the single click too.
void PanelActions::OnPositionsDoubleClick(int row, int column)
{
    const CString id = PositionIdAt(row);
    if (id.IsEmpty() || IsLevelColumn(column))
        return;
    // Elsewhere in the row the close runs as the menu command does: no automatic submit and no row
    // price.
    if (column != kClosePriceColumn) {
        m_menuPosition = id;
        OnCommand(kClosePositionCommand);
        return;
    }
    if (m_store.m_tradeSettings.closeMode == kCloseModeAtOnce)
        ClosePosition(id, true, true);
}

void PanelActions::OnPositionsRightClick(int row, CPoint screen)
{
    const CString id = PositionIdAt(row);
    if (id.IsEmpty())
        return;
    m_menuPosition = id;
    ShowMenu(Target::Position, screen);
}

void PanelActions::OnOrdersClick(int row, int column)
{
    if (row == 0 && column == 0) {
        ToggleSymbolNames();
        return;
    }
    const std::uint32_t id = OrderIdAt(row);
    // Columns 4 to 6 (price, stop loss, take profit) modify on a single click. The double click
    // leaves out the same range and cancels from the other columns, so the two ranges must be
    // changed together.
    if (id != 0 && column >= OrdersList::kPriceColumn && column <= OrdersList::kTakeProfitColumn) {
        m_menuOrder = id;
        OnCommand(kModifyOrderCommand);
    }
}

void PanelActions::OnOrdersDoubleClick(int row, int column)
{
    const std::uint32_t id = OrderIdAt(row);
    if (id == 0 || (column >= OrdersList::kPriceColumn && column <= OrdersList::kTakeProfitColumn))
        return;
    m_menuOrder = id;
    OnCommand(kCancelOrderCommand);
}

void PanelActions::OnOrdersRightClick(int row, CPoint screen)
{
    const auto order = m_orders.RecordAt(row);
    // Orders in status 2 or 5 get no menu.
    if (!order || order->status == 2 || order->status == 5)
        return;
    const std::string symbol = SymbolOf(*order);
    // The order's own symbol is tried first, then its translated name. From here on the product's
    // name is used, not the order's symbol.
    TradeProductPtr product = m_store.GetProductBySymbolName(CString(order->symbol.Get()));
    if (!product)
        product = m_store.GetProductByName(m_store.TranslateName(symbol));
    if (!product)
        return;
    if (product->symbol && product->symbol->enable == 0) {
        Ask(LangText(kSymbolNotTradableText), LangText(kNoticeCaption), kWarningOk);
        return;
    }
    const SymbolQueries queries(m_store);
    // Refuses before the menu opens. OnCommand runs the trade guard again when an item is chosen,
    // as the product's state may change while the menu is up.
    if (!queries.CanCloseByName(product->name)) {
        int enabled = 0;
        int tradeMode = 0;
        queries.GetTradeModeByName(product->name, enabled, tradeMode);
        Ask(GetCloseRefusalText(enabled, tradeMode), LangText(kNoticeCaption), kWarningOk);
        return;
    }
    m_menuOrder = order->id;
    ShowMenu(Target::Order, screen);
}

void PanelActions::ShowMenu(Target target, CPoint screen)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (target == Target::Position) {
        menu.AppendMenu(MF_STRING, kClosePositionCommand, LangText(8906));
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, kStopLevelsCommand, LangText(12894));
    } else {
        menu.AppendMenu(MF_STRING, kModifyOrderCommand, LangText(11505));
        menu.AppendMenu(MF_STRING, kCancelOrderCommand, LangText(11509));
    }
    CSkinMenu(menu).TrackPopupSkinMenu(0, screen.x, screen.y, &m_panel);
}

// True means the id belongs to this class, even when nothing was done because the row was gone or
// a guard refused. False leaves the command to the caller.
bool PanelActions::OnCommand(UINT id)
{
    // The row the command is for: the one a menu or a cell was used on, else the grid's current row.
    const CString positionId = !m_menuPosition.IsEmpty() ? m_menuPosition : PositionIdAt(m_positions.CurrentRow());
    const std::uint32_t orderId = m_menuOrder != 0 ? m_menuOrder : OrderIdAt(m_orders.CurrentRow());
    // Both ids are cleared before any action and for unknown commands too, so a remembered row
    // serves one command and a later one falls back on the current row.
    m_menuPosition.Empty();
    m_menuOrder = 0;
    switch (id) {
    case kClosePositionCommand:
        if (!positionId.IsEmpty())
            ClosePosition(positionId, false, false);
        return true;
    case kStopLevelsCommand:
        if (!positionId.IsEmpty())
            SetStopLevels(positionId);
        return true;
    case kModifyOrderCommand:
    case kCancelOrderCommand: {
        const std::string product = OrderProduct(orderId);
        if (product.empty())
            return true;
        int enabled = 0;
        int tradeMode = 0;
        // Read ahead of the guard, because the choice between cancelling and modifying below needs
        // the two values as well.
        SymbolQueries(m_store).GetTradeModeByName(product, enabled, tradeMode);
        if (!PassTradeGuard(product, kNoticeCaption))
            return true;
        // Enabled 1 with trade mode 3 splits the two commands: an order that passed the guard can
        // still be cancelled, but modifying it is refused.
        if (id == kCancelOrderCommand)
            CancelOrder(orderId);
        else if (enabled == 1 && tradeMode == 3)
            Ask(GetCloseRefusalText(1, 3), LangText(kNoticeCaption), kWarningOk);
        else
            ModifyOrder(orderId);
        return true;
    }
    default:
        return false;
    }
}

// Guard and dialog are separate steps because a single click in close mode 2 needs the guard
// without the dialog.
void PanelActions::ClosePosition(const CString& positionId, bool autoSubmit, bool atRowPrice)
{
    if (PassCloseGuard(positionId, atRowPrice))
        OpenCloseDialog(positionId, autoSubmit, atRowPrice);
}

bool PanelActions::PassCloseGuard(const CString& positionId, bool atRowPrice)
{
    const std::string product = PositionProduct(positionId);
    if (product.empty())
        return false;
    int enabled = 0;
    int tradeMode = 0;
    SymbolQueries(m_store).GetTradeModeByName(product, enabled, tradeMode);
    // Only a close at the row price, with enabled 1 and trade mode 3, gets the caption 8029; with
    // trade mode 2, for instance, it is the plain notice.
    const UINT caption = atRowPrice && enabled == 1 && tradeMode == 3 ? kCannotTradeCaption : kNoticeCaption;
    return PassTradeGuard(product, caption);
}

void PanelActions::OpenCloseDialog(const CString& positionId, bool autoSubmit, bool atRowPrice)
{
    if (m_orderEntry == nullptr)
        return;
    // The guard may have shown a box: the record is asked for again.
    if (const TradePositionRowPtr record = m_store.Book().GetPositionRow(positionId)) {
        // The row is copied, so the dialog works on the values read here even if the store changes
        // the record meanwhile.
        const PXR9_CHICANG_INDENT row = record->row;
        m_orderEntry->ClosePosition(row, autoSubmit, atRowPrice ? row.openprice : 0.0);
    }
}

void PanelActions::SetStopLevels(const CString& positionId)
{
    // Tested before the guard, so no refusal box appears when there is no stop dialog to open.
    if (m_orderEntry == nullptr || !m_orderEntry->HasStopDialog())
        return;
    const std::string product = PositionProduct(positionId);
    if (product.empty() || !PassTradeGuard(product, kNoticeCaption))
        return;
    if (const TradePositionRowPtr record = m_store.Book().GetPositionRow(positionId)) {
        const PXR9_CHICANG_INDENT row = record->row;
        m_orderEntry->SetStopLevels(row);
    }
}

void PanelActions::ModifyOrder(std::uint32_t orderId)
{
    if (m_orderEntry == nullptr)
        return;
    if (const auto order = m_store.Book().GetOrder(orderId)) {
        const PXR9_DATA_ORDER copy = *order;
        m_orderEntry->ModifyOrder(copy);
    }
}

void PanelActions::CancelOrder(std::uint32_t orderId)
{
    // Message boxes still open are ended before the question is asked. Unlike the other actions, a
    // cancel opens no dialog: after the answer it is sent straight away.
    CBrasswickerDlg::EndMessageBoxes();
    if (!ui::Accepted(Ask(LangText(kConfirmCancelText), LangText(kNoticeCaption), kQuestionOkCancel)))
        return;
    // The dialog and its link are fetched after the answer, since either may have gone while the
    // question stood.
    CBrasswickerDlg* dialog = GetTradeDialog();
    // The order may have been filled or cancelled while the question was open.
    if (dialog == nullptr || dialog->Link() == nullptr || !m_store.Book().GetOrder(orderId))
        return;
    pxr9::trading::session::TradeRequestSender(*dialog->Link(), m_store).SendCancelOrder(orderId);
}

// Unlike the menu command, the button takes the selected row, not the current one, and tests the
// dialog before it looks at the selection. A trade status other than 1 stops it before the
// question whether the product may be opened.
void PanelActions::OnModifyOrderButton()
{
    if (!IsTradeDialogFree())
        return;
    const std::uint32_t orderId = OrderIdAt(SelectedOrderRow());
    if (orderId == 0) {
        Ask(LangText(kNoOrderToModifyText), LangText(kSelectOrderCaption), MB_OK);
        return;
    }
    const std::string product = OrderProduct(orderId);
    const SymbolQueries queries(m_store);
    if (queries.GetTradeStatusByName(product) != 1) {
        Ask(LangText(kNotTradingText), LangText(kNoticeCaption), MB_OK);
        return;
    }
    if (!queries.CanOpenByName(nullptr, product)) {
        Ask(LangText(kCannotTradeCaption), LangText(kNoticeCaption), kWarningOk);
        return;
    }
    // No box has been shown on the path that gets here, so the dialog found free at the top is
    // still the one used.
    if (GetTradeDialog()->CheckLogin() != 0)
        ModifyOrder(orderId);
}

void PanelActions::OnCancelOrderButton()
{
    if (!IsTradeDialogFree())
        return;
    const std::uint32_t orderId = OrderIdAt(SelectedOrderRow());
    if (orderId == 0) {
        Ask(LangText(kNoOrderToCancelText), LangText(kSelectOrderCaption), MB_OK);
        return;
    }
    const std::string product = OrderProduct(orderId);
    const SymbolQueries queries(m_store);
    if (queries.GetTradeStatusByName(product) != 1) {
        Ask(LangText(kNotTradingText), LangText(kNoticeCaption), MB_OK);
        return;
    }
    // Cancelling asks whether the product may be closed, modifying whether it may be opened. Where
    // only closing is allowed, an order can thus be cancelled but not modified.
    if (!queries.CanCloseByName(product)) {
        Ask(LangText(kCannotTradeCaption), LangText(kNoticeCaption), kWarningOk);
        return;
    }
    if (GetTradeDialog()->CheckLogin() != 0)
        CancelOrder(orderId);
}

} // namespace pxr9::tradelists
