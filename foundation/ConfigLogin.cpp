/*
 * Joins the login's company id and environment to paths; an id that is not a plain folder name
 * makes each path empty, and an environment byte other than 1 selects the real files.
 */
#include "foundation/ConfigLogin.h"

#include "foundation/ConfigPaths.h"

namespace pxr9::foundation {

CString ConfigLogin::GetCompanyPath() const
{
    return GetCompanyDirOf(m_strCompanyId);
}

CString ConfigLogin::GetCompanyConfigDir() const
{
    return CompanyFile(m_strCompanyId, L"config");
}

CString ConfigLogin::GetEnvConfigDir() const
{
    return CompanyFile(m_strCompanyId, IsDemo() ? L"config/demo" : L"config/real");
}

CString ConfigLogin::GetServerIniPath() const
{
    return CompanyFile(m_strCompanyId, IsDemo() ? L"config/qksvrdemo.ini" : L"config/qksvrreal.ini");
}

} // namespace pxr9::foundation
