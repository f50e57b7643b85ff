/*
 * Lets the trading session call its hosted windows without null checks: each call is accepted,
 * keeps no state and has no effect.
 */
#pragma once
// The hosted trade windows before the order-entry and trade-list modules plug theirs in: no
// window exists, so every query answers "not visible" or empty and every call does nothing.

#include "trading/NoTradeWindows.h"
#include "trading/session/EmbeddedTradeWindows.h"

namespace pxr9::trading::session {

// Joins the base class of the same name, which lives in the outer namespace and must be written
// with its full path, to the session's own window interface.
class NoTradeWindows : public pxr9::trading::NoTradeWindows, public IEmbeddedTradeWindows
{
public:
    // IEmbeddedTradeWindows
    void CreateAll(HWND) override {}
    void DestroyAll() override {}
    void ResetAccountWindows() override {}
    void ShowContractTerms(const std::string&) override {}
    void CloseAll() override {}
    void ClearPanel() override {}
    void CloseUnsentOrders() override {}
    // A caller that needs a real window must test for null before using this handle.
    [[nodiscard]] HWND PanelWindow() const override { return nullptr; }
    // Stays false even after ShowPanel or ShowPanelCentred, because nothing records that a panel
    // was asked for.
    [[nodiscard]] bool IsPanelVisible() const override { return false; }
    [[nodiscard]] bool IsInterestVisible() const override { return false; }
    void ShowPanelCentred() override {}
    void ShowInterestCentred() override {}
    void ShowAccount() override {}
    void HideWaiting() override {}
    void ShowWaiting() override {}
    // With this false, a caller choosing between raising and opening takes the opening path, and
    // OpenOrder then does nothing.
    [[nodiscard]] bool IsOrderOpen() const override { return false; }
    [[nodiscard]] bool IsStopOpen() const override { return false; }
    [[nodiscard]] bool IsCloseOpen() const override { return false; }
    void RaiseOrder() override {}
    void RaiseStop() override {}
    void RaiseClose() override {}
    void OpenOrder(const OrderWndParam&) override {}
    // The order is neither read nor passed on; the 0 is returned for whatever order comes in.
    int SubmitFlashOrder(const PXR9_DATA_ORDER&) override { return 0; }
    void ApplyLanguage() override {}
    void ApplySkin() override {}
    void RefreshAll() override {}
    void ApplyTradeSettings() override {}
    void ClearOrderProducts() override {}
    void RefreshNames() override {}
    void ApplyTimeZone() override {}
    void SelectPanelTab(PanelTab) override {}
    void CentrePanel() override {}
    void ShowPanel() override {}
    void BringPanelToTop() override {}
    void RestorePanelFloatSize() override {}
    void SetTopMost(bool) override {}
    // The order and the number beside it are dropped, so nothing is kept for later windows.
    void OpenOrderForPending(const PXR9_DATA_ORDER&, int) override {}
    void OpenStopForPosition(const PXR9_CHICANG_INDENT&, int) override {}
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT&) override {}
};

} // namespace pxr9::trading::session
