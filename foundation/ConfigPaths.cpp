/*
 * Builds paths by joining text; no builder checks that the file exists or creates a folder.
 * Company and account paths go through GetCompanyDirOf and UserDataDir, which check the name taken
 * from data, while file names and relative parts are joined as given.
 */
#include "foundation/ConfigPaths.h"

#include "foundation/ConfigLogin.h"
#include "foundation/IniValue.h"

#include "platform/core/Paths.h"

CString GetCompanyDirOf(const CString& companyId)
{
    if (!pxr9::core::IsSafePathComponent(companyId)) {
        return {};
    }
    return GetAppDir() + L"company/" + companyId + L"/";
}

CString GetCompanyDir()
{
    return GetCompanyDirOf(pxr9::foundation::CurrentLogin().GetCompanyId());
}

CString GetImgDir(int kind)
{
    switch (kind) {
    case 1:
        return GetAppDir() + L"img/white/";
    case 2:
        return GetAppDir() + L"img/black/";
    default:
        return GetAppDir() + L"img/";
    }
}

namespace pxr9::foundation {

CString AppConfigFile(const wchar_t* name)
{
    return GetAppDir() + L"config/" + name;
}

CString UserDataRootFile(const wchar_t* name)
{
    return GetAppDir() + L"UserData/" + name;
}

CString UserDataDir(const CString& account)
{
    if (!core::IsSafePathComponent(account)) {
        return {};
    }
    return GetAppDir() + L"UserData/" + account + L"/";
}

CString UserDataFile(const CString& account, const wchar_t* name)
{
    const CString dir = UserDataDir(account);
    // The emptiness has to be passed on: adding the name to an empty folder would give a relative
    // path, looked up in the working directory.
    return dir.IsEmpty() ? CString() : dir + name;
}

CString StartCompanyId()
{
    CString id;
    // Read from company 0, as the id to start with is still unknown. A setting read as 7 gives
    // "7", hence the folder company/7/.
    id.Format(L"%d", ReadIniInt(CompanyFile(L"0", L"config/qkclt.ini"), L"CONFIGVALUE", L"login-companyid", 0));
    return id;
}

CString CompanyFile(const CString& companyId, const wchar_t* relative)
{
    const CString dir = GetCompanyDirOf(companyId);
    return dir.IsEmpty() ? CString() : dir + relative;
}

} // namespace pxr9::foundation
