#pragma once
// What the main trading dialog does with the trade windows it hosts beyond what the command
// dispatch needs (OrderWindows.h, PositionsPanel.h): hiding them all at a reset, the panel and
// interest windows of the WM_COPYDATA commands, the waiting window, the
// order window of the module functions and the flash-order popup. The order-entry and trade-list
// modules implement it; a window that does not exist answers "not open" and ignores calls. UI
// thread.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>

namespace pxr9::trading::session {

// The order window's parameters for a new order (OrderWndParam).
// The positions panel's tabs.
enum class PanelTab
{
    Positions,
    PendingOrders,
    Deals, // the third tab
};

struct OrderWndParam
{
    int codeId = 0;
    CString tradeName;
    double defaultLots = 0.1;
    std::uint8_t orderKind = 0; // 0 market, 1 pending
    pxr9::qkconnect::TradeDirection direction = pxr9::qkconnect::TradeDirection::kNone;
    int reserved = 0;
};

class IEmbeddedTradeWindows
{
public:
    // Creates every hosted window once, hidden, with the host window (may be null) as parent.
    virtual void CreateAll(HWND host) = 0;
    // Destroys every hosted window (the dialog closes).
    virtual void DestroyAll() = 0;
    // Resets the account and trade-setting windows (the trade state is re-initialised).
    virtual void ResetAccountWindows() = 0;
    // Shows the contract terms table of a product modally.
    virtual void ShowContractTerms(const std::string& table) = 0;
    // Hides the order, flash, account, interest, stop-loss/take-profit and
    // web report windows and the live room; resets the positions panel and the close window. A
    // flash order still waiting for its answer is not hidden: its popup tells the trader the link
    // was lost.
    virtual void CloseAll() = 0;
    // Empties every list of the positions panel (each login, and as an account switch starts).
    virtual void ClearPanel() = 0;
    // Closes the order and close dialogs the trader is filling in (an account switch starts); a
    // dialog waiting for its answer or showing a result stays.
    virtual void CloseUnsentOrders() = 0;
    [[nodiscard]] virtual HWND PanelWindow() const = 0;
    [[nodiscard]] virtual bool IsPanelVisible() const = 0;
    [[nodiscard]] virtual bool IsInterestVisible() const = 0;
    // Centres the window on the desktop, shows it and brings it to the top.
    virtual void ShowPanelCentred() = 0;
    virtual void ShowInterestCentred() = 0;
    virtual void HideWaiting() = 0;
    virtual void ShowWaiting() = 0;

    // The order, stop-loss/take-profit and close windows are in use.
    [[nodiscard]] virtual bool IsOrderOpen() const = 0;
    [[nodiscard]] virtual bool IsStopOpen() const = 0;
    [[nodiscard]] virtual bool IsCloseOpen() const = 0;
    // Shows and raises the window.
    virtual void RaiseOrder() = 0;
    virtual void RaiseStop() = 0;
    virtual void RaiseClose() = 0;
    // Prepares the order window for a new order, shows and raises it and starts its focus timer.
    virtual void OpenOrder(const OrderWndParam& param) = 0;
    // Centres the account window on the desktop, shows it and brings it to the top.
    virtual void ShowAccount() = 0;
    // The flash-order popup takes the order: 0 when it is busy (it was raised instead).
    virtual int SubmitFlashOrder(const PXR9_DATA_ORDER& order) = 0;
    // Reloads the texts of every hosted window (language change).
    virtual void ApplyLanguage() = 0;
    // Reloads the skin images of every hosted window that exists (theme change).
    virtual void ApplySkin() = 0;
    // Refreshes every hosted window (after an account switch).
    virtual void RefreshAll() = 0;
    // The positions panel shows the logged-in account's trade settings and expanded view.
    virtual void ApplyTradeSettings() = 0;
    // Empties the order window's product list (after an account switch).
    virtual void ClearOrderProducts() = 0;
    // Product names changed: the panel's six grids and the order window's caption are renamed.
    virtual void RefreshNames() = 0;
    // The display time zone changed: the panel's time columns and messages are rewritten and the
    // flash, order, close and stop-loss windows repainted.
    virtual void ApplyTimeZone() = 0;

    // The positions panel: its tab, centring on the desktop, showing, raising, and its floating
    // size from the per-user settings.
    virtual void SelectPanelTab(PanelTab tab) = 0;
    virtual void CentrePanel() = 0;
    virtual void ShowPanel() = 0;
    virtual void BringPanelToTop() = 0;
    virtual void RestorePanelFloatSize() = 0;
    // The hosted windows float above others (or not): order, panel, close, account, interest,
    // stop-loss, the first two report windows and the live room; the third report window never.
    virtual void SetTopMost(bool on) = 0;

    // The order window for an existing pending order (mode -1 from the lists, 4 to 6 from a dragged
    // chart line), shown, raised and focused.
    virtual void OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode) = 0;
    // The stop-loss/take-profit window for a position (mode -1, 1 or 2), shown.
    virtual void OpenStopForPosition(const PXR9_CHICANG_INDENT& row, int mode) = 0;
    // The close window with one position and no preset volume, shown.
    virtual void OpenCloseForPosition(const PXR9_CHICANG_INDENT& row) = 0;

protected:
    ~IEmbeddedTradeWindows() = default;
};

} // namespace pxr9::trading::session
