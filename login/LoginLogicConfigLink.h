#pragma once
// The login logic as the configuration sees it (foundation::ILoginLogicLink): the account and the
// password of the current login, which the remembered-account list stores at exit, the account
// pattern of a company and the phone-account query. Each call goes to the process's CLoginLogic.
// UI thread.

#include "foundation/LoginLogicLink.h"

namespace pxr9::login {

class LoginLogicConfigLink final : public foundation::ILoginLogicLink
{
public:
    // The account the login used (a phone login's too: the list offers accounts, not phones).
    [[nodiscard]] CString GetLoginName() const override;
    [[nodiscard]] CString GetPassword() const override;
    [[nodiscard]] CString GetAccount() const override;
    [[nodiscard]] bool MatchAccountPattern(int companyType, const CString& account) const override;
    void StartQueryMultiAccountByPhone(const CString& phone, int queryCompanyId) override;
};

} // namespace pxr9::login
