/*
 * Turns trade events into messages for the message centre. Each entry has TradeMsgTexts build a
 * message, adding server time where the record has none, and Publish stores and sends it. An empty
 * result ends there.
 */
#include "tradelists/TradeMsgCenterSink.h"

#include "trading/TradeData.h"
#include "trading/TradeMsgCenter.h"

namespace pxr9::tradelists {

// The clock must hold a callable, because calling an empty std::function throws.
TradeMsgCenterSink::TradeMsgCenterSink(ServerClock clock) : m_clock(std::move(clock)) {}

TradeMsgTexts TradeMsgCenterSink::Texts()
{
    return TradeMsgTexts(*CTradeData::GetInstance());
}

void TradeMsgCenterSink::Publish(const std::optional<TradeMsgInfo>& message)
{
    // A record still of category 0 is never stored.
    if (!message || message->logtype == 0)
        return;
    CTradeMsgCenter* centre = CTradeMsgCenter::GetInstance();
    // Append must come first: SendLastMsg takes no argument and sends what was stored last.
    centre->AppendMsg(*message);
    centre->SendLastMsg();
}

std::int64_t TradeMsgCenterSink::EventTime() const
{
    return m_clock() / 1000;
}

void TradeMsgCenterSink::AddResponseMsg(int result, int requestKind)
{
    // Response takes milliseconds and divides by 1000 itself, so EventTime() would shrink the time
    // twice.
    Publish(Texts().Response(result, requestKind, m_clock()));
}

void TradeMsgCenterSink::AddDealMsg(const PXR9_DATA_DEAL& deal)
{
    Publish(Texts().Deal(deal));
}

void TradeMsgCenterSink::AddPendingOrderMsg(const PXR9_DATA_ORDER& order)
{
    Publish(Texts().PendingOrder(order));
}

void TradeMsgCenterSink::AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old)
{
    // Without the old order there is nothing to compare, so no message is made.
    if (old != nullptr)
        Publish(Texts().OrderModify(order, *old, EventTime()));
}

void TradeMsgCenterSink::AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere)
{
    Publish(Texts().OrderStatus(order, status, elsewhere, EventTime()));
}

void TradeMsgCenterSink::AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                             bool byThisTerminal)
{
    Publish(Texts().PositionStops(row, position, byThisTerminal, EventTime()));
}

void TradeMsgCenterSink::AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position)
{
    Publish(Texts().PositionStopsCleared(row, position, EventTime()));
}

} // namespace pxr9::tradelists
