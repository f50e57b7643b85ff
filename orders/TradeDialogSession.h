#pragma once
// What the close and stop-loss/take-profit dialogs need of the trading session: its gateway link
// (through which the request sender sends), whether the trade channel is logged in, the shared
// trade-dialog guard, the reload of every trade list, the positions panel's tabs and the message
// box of the trade windows. ModuleTradeDialogSession reaches the module's one main trading dialog
// (GetTradeDialog); tests put their own in its place. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/DealNotifier.h"
#include "trading/session/EmbeddedTradeWindows.h"

namespace pxr9::trading::session {
class IGatewayLink;
}

namespace pxr9::orders {

// Message box flags of the trade windows.
inline constexpr UINT kMessageWarning = 48; // warning icon, OK

class ITradeDialogSession
{
public:
    virtual ~ITradeDialogSession() = default;

    // The gateway link; null while no session is open.
    [[nodiscard]] virtual trading::session::IGatewayLink* Link() = 0;
    // The trade channel is logged in (not connecting, not reconnecting).
    [[nodiscard]] virtual bool IsTradeLoggedIn() const = 0;
    // No trade dialog waits for an answer; else BringTradeDialogToFront raises the waiting one.
    [[nodiscard]] virtual bool IsTradeDialogFree() const = 0;
    virtual void BringTradeDialogToFront() = 0;
    // Reloads every trade list from the server (after an answer did not come in time).
    virtual void RequestAllIndentList() = 0;
    virtual void ShowPanelTab(trading::session::PanelTab tab) = 0;
    // The positions panel's close-range switch (the typed slippage also in the quick-close modes).
    [[nodiscard]] virtual bool IsCloseRangeOn() const = 0;
    // The terminal's message dialog with the trade windows' caption; 1 when OK ended it.
    virtual int ShowMessage(const CString& text, UINT flags) = 0;
    // The successes in the optional trade summary: the last-trade text (a market open's or a
    // close's success line) starts the summary of its position's deal, written as soon as that
    // deal is in; a pending order's line starts the summary written now.
    virtual void SetLastTradeText(const CString& text, std::uint32_t positionId, trading::TradeTextKind kind) = 0;
    virtual void WritePendingSummary(const CString& successLine) = 0;
    // The customer centre's deposit page.
    virtual void OpenDepositPage() = 0;
};

class ModuleTradeDialogSession : public ITradeDialogSession
{
public:
    [[nodiscard]] trading::session::IGatewayLink* Link() override;
    [[nodiscard]] bool IsTradeLoggedIn() const override;
    [[nodiscard]] bool IsTradeDialogFree() const override;
    void BringTradeDialogToFront() override;
    void RequestAllIndentList() override;
    void ShowPanelTab(trading::session::PanelTab tab) override;
    // The trading dialog's copy of the positions panel's switch.
    [[nodiscard]] bool IsCloseRangeOn() const override;
    int ShowMessage(const CString& text, UINT flags) override;
    void SetLastTradeText(const CString& text, std::uint32_t positionId, trading::TradeTextKind kind) override;
    void WritePendingSummary(const CString& successLine) override;
    void OpenDepositPage() override;
};

} // namespace pxr9::orders
