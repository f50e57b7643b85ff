#pragma once
// The trade message centre's event entries: the trading session calls one for each trade event;
// the event's message (TradeMsgTexts) is appended to the centre's history and sent to the
// centre's subscribers (the trading dialog, which shows it in the positions panel, the status bar
// and the run log). Events that deserve no message change nothing. UI thread.

#include "tradelists/TradeMsgTexts.h"
#include "trading/TradeMessageSink.h"

#include <cstdint>
#include <functional>

namespace pxr9::tradelists {

class TradeMsgCenterSink final : public pxr9::trading::ITradeMessageSink
{
public:
    // The trade server's current time in milliseconds (request answers, order changes and stop changes
    // carry no time of their own).
    using ServerClock = std::function<std::int64_t()>;

    explicit TradeMsgCenterSink(ServerClock clock);

    void AddResponseMsg(int result, int requestKind) override;
    void AddDealMsg(const PXR9_DATA_DEAL& deal) override;
    void AddPendingOrderMsg(const PXR9_DATA_ORDER& order) override;
    void AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old) override;
    void AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere) override;
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                             bool byThisTerminal) override;
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) override;

private:
    [[nodiscard]] static TradeMsgTexts Texts();
    static void Publish(const std::optional<TradeMsgInfo>& message);
    // The server's time now, in seconds.
    [[nodiscard]] std::int64_t EventTime() const;

    ServerClock m_clock;
};

} // namespace pxr9::tradelists
