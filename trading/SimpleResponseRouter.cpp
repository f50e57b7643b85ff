#include "trading/SimpleResponseRouter.h"

#include "foundation/RunLog.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/OrderRecords.h"
#include "trading/TradeData.h"

namespace pxr9::trading {

void SimpleResponseRouter::OnSimpleResponse(const qkconnect::SimpleResponseRecord& response)
{
    const int result = response.result;
    const std::optional<TradeRequestKind> kind = m_store.Requests().Find(response.messageid);
    switch (response.command) {
    case CMD_ORDER_ADD:
    case CMD_ORDER_UPDATE:
    case CMD_ORDER_SYSTEM:
    case CMD_ORDER_CANCEL:
        if (kind) {
            m_peers.messages.AddResponseMsg(result, *kind);
            RouteOrderAnswer(*kind, result);
            // A cancel the broker carried out is also answered by its cancel command, which tells
            // the trader whose cancel it was: the request stays until both came. A refused cancel
            // gets no command.
            if (*kind == kRequestCancelOrder && result == 0)
                m_store.Requests().ReleaseHalf(response.messageid);
            else
                m_store.Requests().Erase(response.messageid);
        } else if (response.command == CMD_ORDER_SYSTEM) {
            OnOrderSystem(response.id, result, CString(response.comment.Get()));
        } else if (response.command != CMD_ORDER_CANCEL) {
            // The windows wait for the orders and changes they sent, never for a cancel: a cancel's
            // answer is no answer for a window holding that order.
            WindowFallback(response.id, result);
        }
        break;
    case CMD_POSITION_UPDATE:
        if (kind) {
            m_peers.messages.AddResponseMsg(result, *kind);
            if (*kind == kRequestStopLevels)
                m_peers.orders.OnSetSuccess(nullptr, result);
            m_store.Requests().Erase(response.messageid);
        }
        break;
    case CMD_GROUP_SYMBOL_LIST:
    case CMD_ORDER_LIST:
    case CMD_DEAL_TODAY_LIST:
    case CMD_POSITION_LIST:
        if (result != 0) {
            m_state.listRequestFailed = true;
            m_peers.host.StartAfterLogin(result, nullptr);
        }
        break;
    case CMD_USER_LOGIN:
    case CMD_USER_LOGIN2:
        // A successful login carries no record: the login-info command that follows starts the
        // loading, with the login's own account.
        if (result != 0)
            m_peers.host.StartAfterLogin(result, nullptr);
        break;
    default:
        break;
    }
}

void SimpleResponseRouter::RouteOrderAnswer(TradeRequestKind kind, int result)
{
    IOrderWindows& orders = m_peers.orders;
    switch (kind) {
    case kRequestMarketOrder:
        if (orders.IsOrderDialogVisible())
            orders.OnMarketOrderSuccess(nullptr, result);
        break;
    case kRequestFlashOrder:
        orders.ShowDealResult(nullptr, result);
        break;
    case kRequestPendingOrder:
    case kRequestModifyOrder:
        if (orders.IsOrderDialogVisible())
            orders.OnPendOrderSuccess(nullptr, result, kind == kRequestModifyOrder ? 1 : 0);
        break;
    case kRequestClosePosition:
        if (orders.IsCloseDialogVisible() && result != 0)
            orders.OnCloseSuccess(nullptr, result);
        break;
    default:
        break;
    }
}

void SimpleResponseRouter::WindowFallback(std::uint32_t orderId, int result)
{
    IOrderWindows& orders = m_peers.orders;
    if (const auto flash = orders.FlashWaitingOrder(); flash && flash->orderId == orderId) {
        m_peers.messages.AddResponseMsg(result, kRequestFlashOrder);
        orders.ShowDealResult(nullptr, result);
    }
    if (const auto order = orders.OrderDialogWaitingOrder();
        orders.IsOrderDialogVisible() && order && order->orderId == orderId) {
        // The order dialog sends pending orders and their changes too: their answers are
        // pending-order answers whatever path they take.
        if (order->type == qkconnect::kOrderLimit || order->type == qkconnect::kOrderStop) {
            const TradeRequestKind kind = order->refId != 0 ? kRequestModifyOrder : kRequestPendingOrder;
            m_peers.messages.AddResponseMsg(result, kind);
            RouteOrderAnswer(kind, result);
        } else {
            m_peers.messages.AddResponseMsg(result, kRequestMarketOrder);
            orders.OnMarketOrderSuccess(nullptr, result);
        }
    }
    if (const auto close = orders.CloseWaitingOrder();
        orders.IsCloseDialogVisible() && close && close->orderId == orderId) {
        m_peers.messages.AddResponseMsg(result, kRequestClosePosition);
        orders.OnCloseSuccess(nullptr, result);
    }
}

void SimpleResponseRouter::OnOrderSystem(std::uint32_t orderId, int result, const CString& comment)
{
    WindowFallback(orderId, result);
    if (result == 0)
        return;
    WriteRunLog(2, L"CBrasswickerDlg::OnOrderSystem ,id=%u,ret=%d,comment=\"%s\"", orderId, result,
                comment.GetString());
    const PositionBook::OrderPtr order = m_store.Book().GetOrder(orderId);
    if (!order)
        return;
    m_peers.panel.RemoveOrderList(*order);
    if (const TradeProductPtr product = m_store.GetProductBySymbolName(CString(order->symbol.Get())))
        m_peers.lines.UpdateTradeLines(product->codeId, orderId, 7, 0);
    m_store.Book().RemoveOrder(orderId);
}

} // namespace pxr9::trading
