/*
 * Forwards the chart's line actions to the trading dialog, with the line's kind narrowed to 16
 * bits. Each method asks for the dialog again instead of keeping a pointer, so it can appear or go
 * between calls; when there is none, the action is dropped.
 */
#include "charts/kline/SessionLineActions.h"

#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

namespace pxr9::kline {

void SessionLineActions::ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr) {
        dialog->EditLineFromChart(codeId, id, static_cast<std::uint16_t>(kind), price);
    }
}

void SessionLineActions::CloseOrCancelFromChart(int codeId, std::uint32_t id, int kind)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr) {
        dialog->LineActionFromChart(codeId, id, static_cast<std::uint16_t>(kind));
    }
}

void SessionLineActions::ModifyFromChart(int codeId, std::uint32_t id, int kind)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr) {
        dialog->OpenLineFromChart(codeId, id, static_cast<std::uint16_t>(kind));
    }
}

} // namespace pxr9::kline
