#include "trading/session/LoginDlg.h"

#include "foundation/AppMessenger.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeTexts.h"

using namespace pxr9::trading::session;

CLoginDlg::CLoginDlg() : CDialog(kTemplateId)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(443, 212);
    dialogTemplate.style = WS_POPUP;
    dialogTemplate.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
    SetDialogTemplate(dialogTemplate);
}

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LangText(7068));
    // An editable drop-down: the text typed or set is the account the trade channel logs in with.
    m_accountBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(260, 44, 415, 64),
                        this, kAccountBoxId);
    m_passwordBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD, CRect(260, 71, 415, 91), this,
                         kPasswordBoxId);
    m_passwordBox.LimitText(kPasswordLimit);
    m_accountBox.SetWindowText(m_account);
    m_passwordBox.SetWindowText(m_password);
    EnableInputs(m_inputsEnabled);
    return TRUE;
}

CString CLoginDlg::GetAccount() const
{
    if (m_accountBox.GetSafeHwnd() == nullptr)
        return m_account;
    CString text;
    m_accountBox.GetWindowText(text);
    return text;
}

CString CLoginDlg::GetPassword() const
{
    if (m_passwordBox.GetSafeHwnd() == nullptr)
        return m_password;
    CString text;
    m_passwordBox.GetWindowText(text);
    return text;
}

void CLoginDlg::SetAccount(const CString& account)
{
    m_account = account;
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetWindowText(account);
}

void CLoginDlg::SetPassword(const CString& password)
{
    m_password = password;
    if (m_passwordBox.GetSafeHwnd() != nullptr)
        m_passwordBox.SetWindowText(m_password);
}

void CLoginDlg::FocusFirstInput()
{
    if (HasAccountList())
        m_passwordBox.SetFocus();
    else if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetFocus();
}

bool CLoginDlg::HasAccountList() const
{
    return m_accountBox.GetSafeHwnd() != nullptr && m_accountBox.GetCount() > 0;
}

void CLoginDlg::SetStatusText(const CString& text, int flag)
{
    m_statusText = text;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    GetAppMessenger()->PostStatusText(flag != 0 ? 1 : 0, text);
}

void CLoginDlg::RelayLoginState(int code)
{
    CAppMessenger* messenger = GetAppMessenger();
    switch (code) {
    case kLoginStateIdle:
        m_connecting = false;
        EnableInputs(true);
        messenger->PostState(3, 0);
        break;
    case kLoginStateConnecting:
        m_connecting = true;
        EnableInputs(false);
        messenger->PostState(3, 1);
        break;
    case kLoginStateLoggedIn:
        messenger->PostState(2, 1);
        messenger->PostState(3, 2);
        break;
    case kLoginStateQuiet:
        m_connecting = false;
        EnableInputs(true);
        break;
    default:
        break;
    }
}

void CLoginDlg::EnableInputs(bool enable)
{
    m_inputsEnabled = enable;
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.EnableWindow(enable);
    if (m_passwordBox.GetSafeHwnd() != nullptr)
        m_passwordBox.EnableWindow(enable);
}

void CLoginDlg::StartCountdown(int seconds, UINT periodMs)
{
    m_countdown = seconds;
    if (GetSafeHwnd() != nullptr)
        SetTimer(kTimerPopupCountdown, periodMs, nullptr);
}

void CLoginDlg::StopCountdown()
{
    if (GetSafeHwnd() != nullptr)
        KillTimer(kTimerPopupCountdown);
}

void CLoginDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerPopupCountdown) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    --m_countdown;
    if (m_countdown <= 5) {
        CString text;
        text.Format(LangText(kReconnectCountdownText).GetString(), m_countdown);
        SetStatusText(text, 0);
    }
}

void CLoginDlg::OnLoginClicked()
{
    ::PostMessage(m_tradeDialog, WM_TRADE_CONNECT, 0, 0);
}

void CLoginDlg::OnCancelClicked()
{
    if (m_connecting)
        ::PostMessage(m_tradeDialog, WM_TRADE_CONNECT, 1, 0);
    else
        OnCancel();
}

void CLoginDlg::OnOK()
{
    OnLoginClicked();
}

void CLoginDlg::OnCancel()
{
    ::PostMessage(m_tradeDialog, WM_CLOSE, 0, 0);
    ShowWindow(SW_HIDE);
}
