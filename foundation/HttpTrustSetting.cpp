#include "foundation/HttpTrustSetting.h"

#include "foundation/ConfigPaths.h"
#include "foundation/HttpTrust.h"
#include "foundation/IniValue.h"
#include "platform/core/Paths.h"

namespace pxr9::foundation {

CString ConfiguredCaFile()
{
    const CString value = ReadIniString(AppConfigFile(L"qkclt.ini"), L"trust", L"ca-file");
    if (value.IsEmpty())
        return {};
    return value[0] == L'/' ? value : GetAppDir() + value;
}

bool ApplyConfiguredHttpTrust()
{
    const CString file = ConfiguredCaFile();
    if (file.IsEmpty())
        return false;
    SetHttpCaFile(file.ToUtf8());
    return true;
}

} // namespace pxr9::foundation
