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
    // flag: 1 when the change answers a request (the command's sequence number is not 0).
    virtual void AddStopChangeMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position, int flag) = 0;
    virtual void AddStopRemovedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) = 0;

protected:
    ~ITradeMessageSink() = default;
};

} // namespace pxr9::trading
