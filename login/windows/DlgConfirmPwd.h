#pragma once
// CDlgConfirmPwd: asks for the password of a given real or demo account and binds with it. The
// confirm button binds the real account when the bind-real flag is set or the account combination
// needs the real account first (4102, 4103, 4110), else the demo account. A successful real
// binding that the combination chains (4103, 4110, or 4102 when the result is the demo account's)
// is followed by the demo binding with the same password; the final success is reported as the
// real account's (report-real flag) or the demo account's, and only it reaches the result window.

#include "login/windows/PasswordBindDialog.h"

class CDlgConfirmPwd final : public pxr9::login::PasswordBindDialog
{
public:
    static constexpr UINT kTemplateId = 125;

    CDlgConfirmPwd(CWnd* parent, pxr9::login::CLoginLogic& logic);

    void SetRealAccount(const CString& account) { m_realAccount = account; }
    void SetDemoAccount(const CString& account) { m_demoAccount = account; }
    // 0: both accounts named (real, then demo); 1: the real account; 2: the demo account; any other
    // kind leaves the prompt.
    void SetPromptKind(int kind);
    using BindDialogBase::SetPrompt;

    int m_bBindReal = 0;
    int m_bReportReal = 0;

protected:
    void OnOkButton() override;
    void OnBindResult(UINT message, WPARAM code, std::unique_ptr<pxr9::login::BindCustomerResult> record) override;

private:
    CString m_realAccount;
    CString m_demoAccount;
    CString m_password;
};
