/*
 * Forwards the configuration's calls to the login logic and keeps no state of its own; the first
 * call that goes through GetInstance also creates that process-wide object.
 */
#include "login/LoginLogicConfigLink.h"

#include "login/LoginLogic.h"

namespace pxr9::login {

CString LoginLogicConfigLink::GetLoginName() const
{
    return CLoginLogic::GetInstance()->GetAccount();
}

CString LoginLogicConfigLink::GetPassword() const
{
    return CLoginLogic::GetInstance()->GetPassword();
}

CString LoginLogicConfigLink::GetAccount() const
{
    return CLoginLogic::GetInstance()->GetAccount();
}

bool LoginLogicConfigLink::MatchAccountPattern(int companyType, const CString& account) const
{
    // A static function, so matching a pattern does not create the login logic.
    return CLoginLogic::MatchAccountPattern(companyType, account);
}

void LoginLogicConfigLink::StartQueryMultiAccountByPhone(const CString& phone, int queryCompanyId)
{
    CLoginLogic::GetInstance()->StartQueryMultiAccountByPhone(phone, queryCompanyId);
}

} // namespace pxr9::login
