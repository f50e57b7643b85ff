/*
 * Turns one typed password into one or two account bindings. OnOkButton picks the first account
 * and keeps the password. OnBindResult then shows a failure, starts the chained demo binding, or
 * passes the final record on with the account it has to name.
 */
#include "login/windows/DlgConfirmPwd.h"

#include "login/windows/BindCombination.h"

using namespace pxr9::login;

namespace {

constexpr CSize kSize(320, 240);
constexpr UINT kBothAccountsText = 13563;
constexpr UINT kRealAccountText = 13635;
constexpr UINT kDemoAccountText = 13631;

} // namespace

CDlgConfirmPwd::CDlgConfirmPwd(CWnd* parent, CLoginLogic& logic) : PasswordBindDialog(kTemplateId, parent, logic, kSize)
{
}

void CDlgConfirmPwd::SetPromptKind(int kind)
{
    CString prompt;
    switch (kind) {
    case 0:
        prompt.Format(BindText(kBothAccountsText).GetString(), m_realAccount.GetString(), m_demoAccount.GetString());
        break;
    case 1:
        prompt.Format(BindText(kRealAccountText).GetString(), m_realAccount.GetString());
        break;
    case 2:
        prompt.Format(BindText(kDemoAccountText).GetString(), m_demoAccount.GetString());
        break;
    default:
        return;
    }
    SetPrompt(prompt);
}

void CDlgConfirmPwd::OnOkButton()
{
    const std::optional<CString> password = TakePassword();
    if (!password)
        return;
    // Kept because the chained demo binding starts later, in OnBindResult, without asking for the
    // password again.
    m_password = *password;
    ShowStatus(CString());
    const bool real = m_bBindReal != 0 || BindsRealFirst(m_nStatusCode);
    StartBinding(real ? m_realAccount : m_demoAccount, m_password, real);
}

void CDlgConfirmPwd::OnBindResult(UINT message, WPARAM code, std::unique_ptr<BindCustomerResult> record)
{
    if (code != 0 || (record && record->status != 0)) {
        ShowFailure(record.get());
        return;
    }
    // For 4102 with m_bReportReal at 0, a successful real result starts the demo binding here;
    // with m_bReportReal at 1 it skips this branch and is passed on at once.
    if (message == WM_BIND_REAL_RESULT &&
        (ChainsDemoAfterReal(m_nStatusCode) || (m_nStatusCode == kCombinationRealFirst && m_bReportReal == 0))) {
        StartBinding(m_demoAccount, m_password, false);
        return;
    }
    if (record) {
        record->real = m_bReportReal != 0;
        record->customerNumber = (record->real ? m_realAccount : m_demoAccount).ToUtf8();
    }
    PassOn(message, record.get());
}
