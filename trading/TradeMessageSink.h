#pragma once
// The trade message centre's entries that the dispatch uses (implemented by the trade lists).

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"

namespace pxr9::trading {

class ITradeMessageSink
{
public:
    virtual void AddResponseMsg(int result, int requestKind) = 0;
    virtual void AddDealMsg(const PXR9_DATA_DEAL& deal) = 0;
    // A new pending order.
    virtual void AddPendingOrderMsg(const PXR9_DATA_ORDER& order) = 0;
    // A pending order changed; `old` is the stored copy before the change, null when there was none.
    virtual void AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old) = 0;
    // A pending order ended (deleted, filled, cancelled); `elsewhere` when no request of this
    // terminal caused it.
    virtual void AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere) = 0;
    // byThisTerminal: the change answers a request (the command's sequence number is not 0).
    virtual void AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                     bool byThisTerminal) = 0;
    virtual void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) = 0;

protected:
    ~ITradeMessageSink() = default;
};

} // namespace pxr9::trading
