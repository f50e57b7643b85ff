#include "SessionTestSupport.h"

#include "foundation/Config.h"

namespace pxr9::trading::session::testing {

void UseCompanyOne()
{
    // company/0/config/qkclt.ini of the sandbox names company 1 (written by the fixture).
    CConfig::GetInstance()->Init();
}

void RememberTradeServer(const wchar_t* host, int port)
{
    CConfig::GetInstance()->m_strLastTradeHost = host;
    CConfig::GetInstance()->m_nTradeServerPort = static_cast<USHORT>(port);
}

bool IsBackupListInUse()
{
    return CConfig::GetInstance()->m_nSessionValues[CConfig::kServerFileListSession] != 0;
}

} // namespace pxr9::trading::session::testing
