// Order actions of the main trading dialog: the checks before an order window opens, the one-click
// (flash) market order, and the bookkeeping when the gateway reports an added, changed or cancelled
// order.

#include "trading/session/BrasswickerDlg.h"

#include "foundation/ClientConfig.h"
#include "foundation/DecimalCompare.h"
#include "foundation/RunLog.h"
#include "marketdata/State.h"
#include "outside/qkconnect/CommTools.h"
#include "platform/gui/MessageBox.h"
#include "marketdata/CodeKey.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

using namespace pxr9::trading::session;

namespace {

// Positions and pending orders count together towards this limit. FlashMarketOrder refuses once
// the sum has reached it: 60 positions with 39 orders still pass, 60 with 40 do not.
constexpr std::size_t kMaxOpenItems = 100;
constexpr UINT kFlashLotsNotPositiveText = 62611; // a one-click order of 0 lots or fewer
using pxr9::qkconnect::kOrderClose;
using pxr9::qkconnect::kOrderFilled;
using pxr9::qkconnect::kOrderLimit;
using pxr9::qkconnect::kOrderMarket;
using pxr9::qkconnect::kOrderStop;

// Chart line kinds.
constexpr std::uint16_t kLinePosition = 0;
constexpr std::uint16_t kLinePositionStopLoss = 1;
constexpr std::uint16_t kLinePositionTakeProfit = 2;
// From this kind upwards the line's id is an order's, below it a position's. OpenChartLine
// branches on that boundary, so a new position line kind has to stay below 4.
constexpr std::uint16_t kLinePendingPrice = 4;
constexpr std::uint16_t kLinePendingStopLoss = 5;
constexpr std::uint16_t kLinePendingTakeProfit = 6;
constexpr UINT kMessageBoxOkCancelQuestion = 0x21;
constexpr UINT kMessageBoxWarning = 0x30;

// The book finds a position row by text while the charts pass a number. The unsigned format
// matters for large ids: 3000000000 would come out negative with %d and match no row.
CString PositionIdText(std::uint32_t id)
{
    CString text;
    text.Format(L"%u", id);
    return text;
}

// Decides whether a pending order stays in the book, the panel list and on the chart.
// OnOrderChanged takes an order with a status other than 1 or 3 out of all three.
bool IsActiveStatus(std::uint8_t status)
{
    return status == 1 || status == 3;
}

// Limit and stop orders are the types the order reports below keep in the book. Market and close
// orders only update the copies held by the waiting windows.
bool IsPendingType(std::uint8_t type)
{
    return type == kOrderLimit || type == kOrderStop;
}

// Reference codes (options) may not be traded while the client's reference switch is on.
bool IsReferenceCode(int codeId)
{
    return IsTradeCode(codeId) && CClientConfig::GetInstance()->IsSysReferSwitchOn();
}

} // namespace

// Tests the quote server's state, not the trade channel's, which TellIfTradeLoggedOut covers.
// Returns 1 when the caller may go on; on 0 the user has already been told.
int CBrasswickerDlg::CheckLogin()
{
    const int state = CState::GetInstance()->GetQuoteServerState();
    if (state == 1 || state == 3)
        return 1;
    PostShowText(LangText(12061));
    return 0;
}

// Looks at the same three windows as BringTradeDialogToFront but raises none, so it suits a plain
// question.
bool CBrasswickerDlg::IsTradeDialogFree() const
{
    const IEmbeddedTradeWindows& windows = *m_neighbours.windows;
    return !windows.IsOrderOpen() && !windows.IsStopOpen() && !windows.IsCloseOpen();
}

// True means a window was already open and has been raised, so the caller must not open another.
// At most one is raised, the order window before stop-loss and close.
bool CBrasswickerDlg::BringTradeDialogToFront()
{
    IEmbeddedTradeWindows& windows = *m_neighbours.windows;
    if (windows.IsOrderOpen())
        windows.RaiseOrder();
    else if (windows.IsStopOpen())
        windows.RaiseStop();
    else if (windows.IsCloseOpen())
        windows.RaiseClose();
    else
        return false;
    return true;
}

// True means the refusal has been shown and the caller has to stop. A code without a known product
// is not refused here and gets no message.
bool CBrasswickerDlg::RefuseReferenceCode(int codeId, bool knownProduct)
{
    if (!knownProduct || !IsReferenceCode(codeId))
        return false;
    m_neighbours.shell->ShowMessageDlg(LangText(kReferenceOnlyText));
    return true;
}

// The result runs opposite to CheckLogin's: true means the trade channel is not logged in, the
// text is posted and the caller must stop.
bool CBrasswickerDlg::TellIfTradeLoggedOut()
{
    if (m_channels.State(kTradeChannel) == kChannelLoggedIn)
        return false;
    PostShowText(LangText(10697));
    return true;
}

// The common gate for opening an order window or a chart line. The checks stop at the first
// refusal, so the user gets one text even when both the trade and the quote connection are down.
// The open windows come last: an action that is refused anyway raises nothing.
bool CBrasswickerDlg::CheckOrderActionAllowed(int codeId)
{
    if (TellIfTradeLoggedOut() || CheckLogin() == 0)
        return false;
    if (IsReferenceCode(codeId)) {
        PostShowText(LangText(kReferenceOnlyText));
        return false;
    }
    int reason = 0;
    if (!pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpen(codeId, &reason)) {
        PostShowText(GetOpenRefusalText(reason));
        return false;
    }
    // An order, stop-loss or close window in use comes to the front instead.
    return !BringTradeDialogToFront();
}

void CBrasswickerDlg::OpenOrderDialog(int codeId, pxr9::qkconnect::TradeDirection direction, int orderKind,
                                      const CString& tradeName)
{
    if (!CheckOrderActionAllowed(codeId))
        return;
    OrderWndParam param;
    param.codeId = codeId;
    param.tradeName = tradeName;
    // Only the low byte travels on: 0x102 arrives as 2, and -1 as 255.
    param.orderKind = static_cast<std::uint8_t>(orderKind & 0xff);
    param.direction = direction;
    m_neighbours.windows->OpenOrder(param);
}

// The trade strip identifies an item by product name and has no code id, so the permission is
// asked by name. Unlike CheckOrderActionAllowed, a product that may not be opened ends the action
// here without posting a text.
void CBrasswickerDlg::OnTradeWindowOrder(const TradeWindowItem* item)
{
    if (TellIfTradeLoggedOut() || BringTradeDialogToFront() || CheckLogin() == 0 || item == nullptr)
        return;
    CTradeData* store = CTradeData::GetInstance();
    if (!pxr9::trading::SymbolQueries(*store).CanOpenByName(nullptr, item->productName))
        return;
    OrderWndParam param;
    param.tradeName = CString(item->productName.c_str());
    // When no product answers to the name, codeId keeps the parameter's initial value and the
    // window still opens with the name alone.
    if (const TradeProductPtr product = store->GetProductBySymbolName(param.tradeName))
        param.codeId = KeyToId(product->source);
    m_neighbours.windows->OpenOrder(param);
}

// True means the order went to the request sender, not that it was filled; the gateway's answer
// arrives through OnOrderAdded. The refusals for permission, item limit and lots tell the user,
// while a missing product, a missing link or a refusal by the flash window returns false without a
// text from here.
bool CBrasswickerDlg::FlashMarketOrder(int codeId, pxr9::qkconnect::TradeDirection direction, std::uint16_t slippage,
                                       double volume)
{
    CTradeData* store = CTradeData::GetInstance();
    int reason = 0;
    if (!pxr9::trading::SymbolQueries(*store).CanOpen(codeId, &reason)) {
        PostShowText(GetOpenRefusalText(reason));
        return false;
    }
    const pxr9::trading::PositionBook& book = store->Book();
    if (book.GetPositions().size() + book.GetOrders().size() >= kMaxOpenItems) {
        CString text;
        text.Format(LangText(11585).GetString(), static_cast<int>(kMaxOpenItems));
        m_neighbours.shell->ShowMessageDlgEx(text, LangText(kNoticeTitleText), kMessageBoxWarning);
        return false;
    }
    if (CompareDecimal(4, volume, 0.0) <= 0) {
        m_neighbours.shell->ShowMessageDlg(LangText(kFlashLotsNotPositiveText));
        return false;
    }
    // The symbol is required along with the product, because the price digits and the order's
    // symbol name are read from it.
    const TradeProductPtr product = store->GetProduct(IdToKey(codeId));
    if (!product || !product->symbol)
        return false;

    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kFlash);
    order.dir = pxr9::qkconnect::DirectionCode(direction);
    order.type = kOrderMarket;
    // A buy order carries the product's buyPrice and a sell order its sellPrice, both rounded to
    // the digits of the symbol.
    const bool buy = direction == pxr9::qkconnect::TradeDirection::kBuy;
    order.price = RoundToDigits(buy ? product->buyPrice : product->sellPrice, product->symbol->digits);
    order.symbol.Set(product->symbol->name.Get());
    order.volume = volume;
    order.range = slippage;
    // The lots are stored before the order is submitted, so this call is made even when the order
    // is not sent afterwards.
    store->SaveOrderHands(volume, CString(product->symbol->name.Get().c_str()));
    // The flash window takes the order before it goes out, and a 0 from it stops the sending. The
    // link is tested first, so without one the window never receives an order that cannot be sent.
    if (!m_link || m_neighbours.windows->SubmitFlashOrder(order) == 0)
        return false;
    TradeRequestSender(*m_link, *store).SendFlashOrder(order);
    return true;
}

// --- Chart lines -------------------------------------------------------------------------------------

void CBrasswickerDlg::EditLineFromChart(int codeId, std::uint32_t id, std::uint16_t kind, double value)
{
    if (CheckOrderActionAllowed(codeId))
        OpenChartLine(id, kind, &value);
}

void CBrasswickerDlg::OpenLineFromChart(int codeId, std::uint32_t id, std::uint16_t kind)
{
    if (CheckOrderActionAllowed(codeId))
        OpenChartLine(id, kind, nullptr);
}

// Opens the window for a chart line, with value as the dragged level or null for a plain opening.
// The level is written to a copy only, leaving the book as it is: kind 5 with 1.25 opens the order
// with stoploss 1.25 and passes 5 on. An id that is no longer in the book opens nothing.
void CBrasswickerDlg::OpenChartLine(std::uint32_t id, std::uint16_t kind, const double* value)
{
    const pxr9::trading::PositionBook& book = CTradeData::GetInstance()->Book();
    if (kind >= kLinePendingPrice) {
        const auto stored = book.GetOrder(id);
        if (!stored)
            return;
        PXR9_DATA_ORDER order = *stored;
        if (value != nullptr && kind == kLinePendingPrice)
            order.price = *value;
        else if (value != nullptr && kind == kLinePendingStopLoss)
            order.stoploss = *value;
        else if (value != nullptr && kind == kLinePendingTakeProfit)
            order.takeprofit = *value;
        // The window gets the kind only together with a new level, otherwise -1. The conditional
        // yields an int, so -1 is not wrapped to 65535 by the unsigned kind.
        m_neighbours.windows->OpenOrderForPending(order, value != nullptr ? kind : -1);
        return;
    }
    const auto stored = book.GetPositionRow(PositionIdText(id));
    if (!stored)
        return;
    // A position has no editable price here: a value with kind 0 leaves the row unchanged, though
    // the kind is still passed on.
    PXR9_CHICANG_INDENT row = stored->row;
    if (value != nullptr && kind == kLinePositionStopLoss)
        row.stoploss = *value;
    else if (value != nullptr && kind == kLinePositionTakeProfit)
        row.takeprofit = *value;
    m_neighbours.windows->OpenStopForPosition(row, value != nullptr ? kind : -1);
}

void CBrasswickerDlg::LineActionFromChart(int, std::uint32_t id, std::uint16_t kind)
{
    // Two lines have an action: the price line of a pending order cancels it after a question, and
    // a position's line opens the close window. The stop-loss and take-profit lines do nothing
    // here.
    CTradeData* store = CTradeData::GetInstance();
    if (kind == kLinePendingPrice) {
        EndMessageBoxes();
        // The order may have been filled or cancelled while the question was open.
        if (m_neighbours.shell->ShowMessageDlgEx(LangText(10437), LangText(kNoticeTitleText),
                                                 kMessageBoxOkCancelQuestion) != 1 ||
            !m_link || !store->Book().GetOrder(id))
            return;
        // Nothing is taken out of the book or the lists at this point; that happens when the
        // gateway's report reaches OnOrderCancelled or OnOrderChanged.
        TradeRequestSender(*m_link, *store).SendCancelOrder(id);
        return;
    }
    if (kind != kLinePosition)
        return;
    const auto stored = store->Book().GetPositionRow(PositionIdText(id));
    if (!stored)
        return;
    const std::string name = stored->row.code.Get();
    const pxr9::trading::SymbolQueries queries(*store);
    if (!queries.CanCloseByName(name)) {
        // The refusal kind is the symbol's enable byte, as the positions panel reads it.
        int enable = 0;
        int tradeMode = 0;
        queries.GetTradeModeByName(name, enable, tradeMode);
        m_neighbours.shell->ShowMessageDlgEx(GetCloseRefusalText(enable, tradeMode), LangText(kNoticeTitleText),
                                             kMessageBoxWarning);
        return;
    }
    // CheckOrderActionAllowed is not used for closing because it asks whether the symbol may be
    // opened. CanCloseByName has answered for closing, which leaves the open windows and the quote
    // server to check.
    if (BringTradeDialogToFront() || CheckLogin() == 0)
        return;
    m_neighbours.windows->OpenCloseForPosition(stored->row);
}

// --- Order commands --------------------------------------------------------------------------------

void CBrasswickerDlg::OnOrderAdded(const PXR9_DATA_ORDER& order)
{
    // The request id links a report to a request sent from here, and the kind found for it selects
    // the window that takes the copy. Once answered, the entry is erased even if the dialog is
    // hidden, so it cannot match a later report. Pending orders without an entry still reach the
    // book and the lists.
    CTradeData* store = CTradeData::GetInstance();
    pxr9::trading::RequestTable& requests = store->Requests();
    const auto requestId = static_cast<std::uint32_t>(order.requestid);
    const auto kind = requests.Find(requestId);
    pxr9::trading::IOrderWindows& windows = *m_neighbours.orders;
    if (order.type == kOrderMarket) {
        // Each reported market order sets the product's default lots, whatever kind of request it
        // answers.
        if (const TradeProductPtr product = store->GetProductBySymbolName(CString(order.symbol.Get().c_str())))
            product->defaultLots = order.volume;
        if (kind == kRequestMarketOrder) {
            if (windows.IsOrderDialogVisible())
                windows.SetOrderDialogCopy(order);
            requests.Erase(requestId);
        } else if (kind == kRequestFlashOrder) {
            windows.SetFlashCopy(order);
            requests.Erase(requestId);
        }
        return;
    }
    if (IsPendingType(order.type)) {
        m_neighbours.messages->AddPendingOrderMsg(order);
        // The lists first: the order dialog's success writes the trade summary from them.
        if (IsActiveStatus(order.status) && store->Book().AddOrUpdateOrder(order)) {
            m_neighbours.panel->InsertOrderList(order);
            // The last argument tells the chart what happened to the line: 1 for an added order, 2
            // for a changed one and 0 for a removed one.
            m_neighbours.lines->UpdateTradeLines(store->GetCodeIdBySymbolName(CString(order.symbol.Get().c_str())),
                                                 order.id, 7, 1);
        }
        if (kind == kRequestPendingOrder) {
            if (windows.IsOrderDialogVisible()) {
                windows.SetOrderDialogCopy(order);
                // An order that arrives already inactive is reported to the dialog with -1 instead
                // of 0. The last argument is 0 for a new order, while OnOrderChanged passes 1 for
                // a modified one.
                windows.OnPendOrderSuccess(&order, IsActiveStatus(order.status) ? 0 : -1, 0);
            }
            requests.Erase(requestId);
        }
        return;
    }
    if (order.type == kOrderClose && kind == kRequestClosePosition) {
        if (windows.IsCloseDialogVisible())
            windows.SetCloseDialogCopy(order);
        requests.Erase(requestId);
    }
}

void CBrasswickerDlg::OnOrderChanged(const PXR9_DATA_ORDER& order)
{
    pxr9::trading::IOrderWindows& windows = *m_neighbours.orders;
    // An empty copy matches no order, so a window that waits for nothing is left alone.
    const auto sameOrder = [&order](const std::optional<pxr9::trading::WaitingOrder>& copy) {
        return copy && copy->orderId == order.id;
    };
    if (order.type == kOrderMarket) {
        if (windows.IsOrderDialogVisible() && sameOrder(windows.OrderDialogWaitingOrder()))
            windows.SetOrderDialogCopy(order);
        if (sameOrder(windows.FlashWaitingOrder()))
            windows.SetFlashCopy(order);
        // The order that closes or modifies another names it in its reference; an order without
        // one (reference 0) is no other order's.
        const auto sameReference = [&order](const std::optional<pxr9::trading::WaitingOrder>& copy) {
            return order.refid != 0 && copy && copy->refId == order.refid;
        };
        if (windows.IsOrderDialogVisible() && sameReference(windows.OrderDialogWaitingOrder()))
            windows.SetOrderDialogCopy(order);
        else if (sameReference(windows.FlashWaitingOrder()))
            windows.SetFlashCopy(order);
        return;
    }
    if (order.type == kOrderClose) {
        if (sameOrder(windows.CloseWaitingOrder()))
            windows.SetCloseDialogCopy(order);
        return;
    }
    if (!IsPendingType(order.type))
        return;
    CTradeData* store = CTradeData::GetInstance();
    const int codeId = store->GetCodeIdBySymbolName(CString(order.symbol.Get().c_str()));
    // An inactive order leaves the panel, the chart and the book, and the method ends before the
    // modification steps, which would put it back.
    if (!IsActiveStatus(order.status)) {
        m_neighbours.panel->RemoveOrderList(order);
        // A filled order is announced by its deal.
        if (order.status != kOrderFilled)
            m_neighbours.messages->AddOrderStatusMsg(order, order.status, true);
        m_neighbours.lines->UpdateTradeLines(codeId, order.id, 7, 0);
        store->Book().RemoveOrder(order.id);
        return;
    }
    // The old state has to be read and reported before the book takes the new one, or the message
    // would have nothing to compare. It is null when the book did not know the order.
    const auto old = store->Book().GetOrder(order.id);
    m_neighbours.messages->AddOrderModifyMsg(order, old ? &*old : nullptr);
    store->Book().AddOrUpdateOrder(order);
    m_neighbours.lines->UpdateTradeLines(codeId, order.id, 7, 2);
    m_neighbours.panel->UpdateOrderRow(order);
    pxr9::trading::RequestTable& requests = store->Requests();
    // A modification requested here completes the dialog and closes the request. For another
    // change, a dialog waiting for the same order only gets the fresh copy.
    if (requests.Find(static_cast<std::uint32_t>(order.requestid)) == kRequestModifyOrder) {
        if (windows.IsOrderDialogVisible())
            windows.OnPendOrderSuccess(&order, 0, 1);
        requests.Erase(static_cast<std::uint32_t>(order.requestid));
    } else if (windows.IsOrderDialogVisible() && sameOrder(windows.OrderDialogWaitingOrder())) {
        windows.SetOrderDialogCopy(order);
    }
}

void CBrasswickerDlg::OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere)
{
    // The panel row is removed using the book's own record, so the lookup must come before
    // RemoveOrder. The message, the chart line and the book entry are handled only when the report
    // brings an order record.
    CTradeData* store = CTradeData::GetInstance();
    const auto stored = store->Book().GetOrder(orderId);
    if (stored)
        m_neighbours.panel->RemoveOrderList(*stored);
    if (order != nullptr) {
        m_neighbours.messages->AddOrderStatusMsg(*order, order->status, !madeHere);
        m_neighbours.lines->UpdateTradeLines(store->GetCodeIdBySymbolName(CString(order->symbol.Get().c_str())),
                                             orderId, 7, 0);
        store->Book().RemoveOrder(orderId);
    }
}
