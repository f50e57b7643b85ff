#pragma once
// CLoginDlg: the trading module's own login popup. It holds the account and password the trade
// channel logs in with, a status line and a countdown. The module runs hosted, so the popup stays
// hidden and everything it would show reaches the login window through CAppMessenger: the status
// texts (wParam 0 or 1 with a text) and the login-state codes (wParam 3; wParam 2 for the
// logged-in state). UI thread.

#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "trading/session/LoginPopup.h"

class CLoginDlg final : public CDialog, public pxr9::trading::session::ILoginPopup
{
public:
    static constexpr UINT kTemplateId = 1437;
    static constexpr int kAccountBoxId = 1300;
    static constexpr int kPasswordBoxId = 1301;
    static constexpr int kPasswordLimit = 16;

    CLoginDlg();

    // The main trading dialog the popup's buttons talk to.
    void SetTradeDialog(HWND dialog) { m_tradeDialog = dialog; }

    // ILoginPopup
    [[nodiscard]] CString GetAccount() const override;
    [[nodiscard]] CString GetPassword() const override;
    void SetAccount(const CString& account) override;
    void SetPassword(const CString& password) override;
    void SetStatusText(const CString& text, int flag) override;
    void RelayLoginState(int code) override;
    void StartCountdown(int seconds, UINT periodMs) override;
    void StopCountdown() override;

    [[nodiscard]] const CString& GetStatusText() const { return m_statusText; }
    [[nodiscard]] int GetCountdown() const { return m_countdown; }
    [[nodiscard]] bool IsConnecting() const { return m_connecting; }
    [[nodiscard]] bool AreInputsEnabled() const { return m_inputsEnabled; }
    [[nodiscard]] bool HasAccountList() const;
    // The focus goes to the password when the account list offers accounts, else to the account.
    void FocusFirstInput();

    // The login button (and Enter) and the cancel button.
    void OnLoginClicked();
    void OnCancelClicked();

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void EnableInputs(bool enable);

    CComboBox m_accountBox;
    CEdit m_passwordBox;
    CString m_account; // mirrors the boxes while they have no window
    CString m_password;
    CString m_statusText;
    HWND m_tradeDialog = nullptr;
    int m_countdown = 0;
    bool m_connecting = false;
    bool m_inputsEnabled = true;
};
