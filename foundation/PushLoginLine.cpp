/*
 * Encrypts a login to hex text and wraps it into the channel's JSON line; the inserted values are
 * hex digits and a decimal number, so nothing needs escaping.
 */
#include "foundation/PushLoginLine.h"

#include "foundation/AesEcb.h"

namespace pxr9::foundation {

std::string EncryptPushLogin(const std::string& ansiLogin, const std::string& appKey)
{
    return CAesEcb(appKey).EncryptToHex(ansiLogin.c_str(), false);
}

std::string PushLoginLine(const std::string& ansiLogin, int companyId, const std::string& appKey)
{
    const std::string login = EncryptPushLogin(ansiLogin, appKey);
    if (login.empty())
        return {};
    return "{\"login\":\"" + login + "\",\"company_id\":\"" + std::to_string(companyId) + "\",\"terminal\":\"pxtc\"}\n";
}

} // namespace pxr9::foundation
