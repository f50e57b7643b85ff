/*
 * Reads the configuration on each call, so a changed setting shows at once; the number test goes
 * to IsMobileNumber.
 */
#include "trading/session/SessionSettings.h"

#include "foundation/Config.h"

namespace pxr9::trading::session {

bool IsDemoEnvironment()
{
    return CConfig::GetInstance()->IsDemo();
}

bool IsMobileAccount(const CString& text)
{
    return IsMobileNumber(text);
}

bool IsTradeServerChosen()
{
    return CConfig::GetInstance()->m_nServerChosen != 0;
}

} // namespace pxr9::trading::session
