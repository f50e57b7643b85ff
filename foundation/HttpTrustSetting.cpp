/*
 * Turns the ini value into a full path and stores it in the shared trust setting; the variants
 * without a parameter pass the running program's own folder.
 */
#include "foundation/HttpTrustSetting.h"

#include "foundation/HttpTrust.h"
#include "foundation/IniValue.h"
#include "platform/core/Paths.h"

namespace pxr9::foundation {

CString ConfiguredCaFileIn(const CString& programFolder)
{
    const CString value = ReadIniString(programFolder + L"config/qkclt.ini", L"trust", L"ca-file");
    if (value.IsEmpty())
        return {};
    // The folder is joined without adding a separator: "/opt/t/" and "ca.pem" give
    // "/opt/t/ca.pem", while "/etc/ca.pem" is taken as it stands.
    return value[0] == L'/' ? value : programFolder + value;
}

CString ConfiguredCaFile()
{
    return ConfiguredCaFileIn(GetAppDir());
}

bool ApplyConfiguredHttpTrustOf(const CString& programFolder)
{
    const CString file = ConfiguredCaFileIn(programFolder);
    if (file.IsEmpty())
        return false;
    SetHttpCaFile(file.ToUtf8());
    return true;
}

bool ApplyConfiguredHttpTrust()
{
    return ApplyConfiguredHttpTrustOf(GetAppDir());
}

} // namespace pxr9::foundation
