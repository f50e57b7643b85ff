#pragma once
// What the command dispatch asks of the main trading dialog that owns it: the login hand-over,
// kick-out and order bookkeeping of the dialog, the refresh of every trade window with quotes, the
// usage events and the shell's panes. UI thread.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/OrderRecords.h"
#include "platform/core/CString.h"

#include <string>

namespace pxr9::trading {

class ITradeSessionHost
{
public:
    // The login info arrived (with the record) or a login or list request failed (null record).
    virtual void StartAfterLogin(int result, const PXR9_USERLOGININFO* info) = 0;
    // A list finished loading; the dialog hands the main window over once everything is in.
    virtual void ShowMainWindow() = 0;
    virtual void OnKickOut(int code) = 0;
    // Re-attaches the positions panel to the trade pane frame (after a kick-out).
    virtual void ReattachPanel() = 0;
    virtual void OnOrderAdded(const PXR9_DATA_ORDER& order) = 0;
    virtual void OnOrderChanged(const PXR9_DATA_ORDER& order) = 0;
    // `madeHere`: the answer carries a cancel request of this terminal.
    virtual void OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere) = 0;
    // Copies the latest quotes into every product and refreshes the trade windows with them.
    virtual void RefreshQuotes() = 0;
    // The data hub prepares its stores after every complete trade-symbol load (CData::Init).
    virtual void InitDataHub() = 0;
    // The shell's panes reload their configuration after the symbol load.
    virtual void NotifyPanesConfigChanged() = 0;
    virtual void ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value) = 0;
    // The dialog's status text: the last trade result ("撤单成功" ...).
    [[nodiscard]] virtual CString GetStatusText() const = 0;
    virtual void SetStatusText(const CString& text) = 0;

protected:
    ~ITradeSessionHost() = default;
};

} // namespace pxr9::trading
