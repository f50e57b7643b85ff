#pragma once
// The chart's trade-line actions handed to the trading session's dialog: a dropped line opens its
// order or stop-loss window with the new price, the line menu closes, cancels or modifies. The
// windows open prefilled; nothing is sent until the user confirms there. Without a logged-in
// trading dialog nothing happens.

#include "charts/kline/TradeLineOverlay.h"

namespace pxr9::kline {

class SessionLineActions final : public ITradeLineActions
{
public:
    void ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price) override;
    void CloseOrCancelFromChart(int codeId, std::uint32_t id, int kind) override;
    void ModifyFromChart(int codeId, std::uint32_t id, int kind) override;
};

} // namespace pxr9::kline
