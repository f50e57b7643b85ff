#pragma once
// The trade windows the trading dialog hosts from this library: the positions panel, the
// flash-order popup, the waiting window and the trade settings window. The other hosted windows
// (account, reports) are not part of the terminal yet and answer as absent (NoTradeWindows). UI
// thread only.

#include "tradelists/DlgIndent.h"

#include "orders/DlgFlashTradeShow.h"
#include "orders/DlgTradeSetting.h"
#include "orders/DlgWaiting.h"

#include "trading/session/NoTradeWindows.h"

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::session::NoTradeWindows
{
public:
    void CreateAll(HWND host) override;
    void DestroyAll() override;
    [[nodiscard]] HWND PanelWindow() const override { return m_panel.GetSafeHwnd(); }
    [[nodiscard]] bool IsPanelVisible() const override;
    void ShowPanelCentred() override;
    void CentrePanel() override;
    void ShowPanel() override;
    void BringPanelToTop() override;
    void RestorePanelFloatSize() override;
    void ApplyLanguage() override;
    void ApplySkin() override;

    // The flash-order popup.
    int SubmitFlashOrder(const PXR9_DATA_ORDER& order) override;
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> FlashWaitingOrder() const override;
    void ShowDealResult(const PXR9_CHICANG_INDENT* row, int result) override;
    void SetFlashCopy(const PXR9_DATA_ORDER& order) override;
    void CloseAll() override;
    // The waiting window.
    void ShowWaiting() override;
    void HideWaiting() override;
    // The trade settings window.
    void ResetAccountWindows() override;
    void ApplyTradeSettings() override;
    // Shows the trade settings window (the main frame's trade-settings command).
    void ShowTradeSettings();

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }
    [[nodiscard]] CDlgFlashTradeShow& FlashPopup() { return m_flash; }
    [[nodiscard]] CDlgWaiting& Waiting() { return m_waiting; }
    [[nodiscard]] CDlgTradeSetting& TradeSetting() { return m_tradeSetting; }

private:
    CDlgIndent m_panel;
    CDlgFlashTradeShow m_flash;
    CDlgWaiting m_waiting;
    CDlgTradeSetting m_tradeSetting;
};

} // namespace pxr9::tradelists
