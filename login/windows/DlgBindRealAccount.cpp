#include "login/windows/DlgBindRealAccount.h"

#include "login/windows/BindCombination.h"

using namespace pxr9::login;

namespace {

constexpr CSize kSize(325, 240);
constexpr UINT kRealAccountText = 13635;

} // namespace

CDlgBindRealAccount::CDlgBindRealAccount(CWnd* parent, CLoginLogic& logic)
    : PasswordBindDialog(kTemplateId, parent, logic, kSize)
{
}

void CDlgBindRealAccount::FormatPrompt()
{
    CString prompt;
    prompt.Format(BindText(kRealAccountText).GetString(), m_strRealAccount.GetString());
    SetPrompt(prompt);
}

void CDlgBindRealAccount::OnOkButton()
{
    ShowStatus(CString());
    if (const std::optional<CString> password = TakePassword())
        StartBinding(m_strRealAccount, *password, true);
}

void CDlgBindRealAccount::OnBindResult(UINT message, WPARAM code, std::unique_ptr<BindCustomerResult> record)
{
    if (code != 0 || (record && record->status != 0)) {
        ShowFailure(record.get());
        return;
    }
    if (message == WM_BIND_REAL_RESULT && ChainsDemoAfterReal(m_nStatusCode)) {
        if (const std::optional<CString> password = TakePassword())
            StartBinding(m_strDemoAccount, *password, false);
        return;
    }
    // The dialog switches to the real account: after the chained demo binding the result still
    // names the real account, or the switch would log in to the demo account again.
    if (record) {
        record->real = true;
        record->customerNumber = m_strRealAccount.ToUtf8();
    }
    PassOn(WM_BIND_REAL_RESULT, record.get());
}
