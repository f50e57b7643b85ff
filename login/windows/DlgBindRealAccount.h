#pragma once
// CDlgBindRealAccount: asks for the password of a real account and binds it; for the account
// combinations that chain (4103, 4110) a successful real binding is followed by the binding of the
// demo account with the same password. The final success reaches the result window as
// WM_BIND_REAL_RESULT and names the real account.

#include "login/windows/PasswordBindDialog.h"

class CDlgBindRealAccount final : public pxr9::login::PasswordBindDialog
{
public:
    static constexpr UINT kTemplateId = 123;

    CDlgBindRealAccount(CWnd* parent, pxr9::login::CLoginLogic& logic);

    // Sets the prompt (language text 13635) from the real account.
    void FormatPrompt();

    CString m_strRealAccount;
    CString m_strDemoAccount;

protected:
    void OnOkButton() override;
    void OnBindResult(UINT message, WPARAM code, std::unique_ptr<pxr9::login::BindCustomerResult> record) override;
};
