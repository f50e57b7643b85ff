#pragma once
// The trade windows the trading dialog hosts from this library: the positions panel. The other
// hosted windows (order entry, account, reports) are not part of the terminal yet and answer as
// absent (NoTradeWindows). UI thread only.

#include "tradelists/DlgAccount.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/DlgIntrest.h"
#include "tradelists/TradeMsgCenterSink.h"

#include "orders/BindBankPrompt.h"
#include "trading/session/NoTradeWindows.h"

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::session::NoTradeWindows, public pxr9::orders::IBindBankPrompt
{
public:
    TradeListWindows();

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

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }

    // ITradeMessageSink: the trade message centre's event entries.
    void AddResponseMsg(int result, int requestKind) override;
    void AddDealMsg(const PXR9_DATA_DEAL& deal) override;
    void AddPendingOrderMsg(const PXR9_DATA_ORDER& order) override;
    void AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old) override;
    void AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere) override;
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                             bool byThisTerminal) override;
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) override;

    // The account pane.
    void UpdateAccount() override;
    void ShowAccount() override;
    void ResetAccountWindows() override;
    [[nodiscard]] CDlgAccount& Account() { return m_account; }

    // The swap report.
    [[nodiscard]] bool IsInterestVisible() const override;
    void ShowInterestCentred() override;
    [[nodiscard]] CDlgIntrest& Interest() { return m_interest; }

    // IBindBankPrompt: the bank-binding prompt.
    int ShowBindBankPrompt(CWnd* owner, int status, const CString& message,
                           std::function<void()> openCustomerCentre) override;

private:
    CDlgIndent m_panel;
    CDlgAccount m_account;
    CDlgIntrest m_interest;
    TradeMsgCenterSink m_messages;
};

} // namespace pxr9::tradelists
