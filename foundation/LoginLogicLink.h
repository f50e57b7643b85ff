#pragma once
// What the configuration asks of the login logic (CLoginLogic of the login subsystem, which lies
// above the foundation). The login subsystem implements it and hands it over with
// CConfig::SetLinks at start-up. UI thread only.

#include "platform/core/CString.h"

namespace pxr9::foundation {

class ILoginLogicLink
{
public:
    // The login name of the last login, as the remembered-account list stores it.
    [[nodiscard]] virtual CString GetLoginName() const = 0;
    // The password text of the last login (kept in memory only; never logged).
    [[nodiscard]] virtual CString GetPassword() const = 0;
    // The account of the last login (CLoginLogic::GetAccount).
    [[nodiscard]] virtual CString GetAccount() const = 0;
    // Whether the account text fits the number pattern of the company type.
    [[nodiscard]] virtual bool MatchAccountPattern(int companyType, const CString& account) const = 0;
    // Starts the worker that asks the web service for the phone number's accounts; the answer
    // reaches the login window as a window message.
    virtual void StartQueryMultiAccountByPhone(const CString& phone, int queryCompanyId) = 0;

protected:
    ~ILoginLogicLink() = default;
};

} // namespace pxr9::foundation
