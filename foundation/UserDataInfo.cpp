/*
 * Reads and writes the column layout marker in the current account's own ini file, creating the
 * account folder when a value is written.
 */
#include "foundation/UserDataInfo.h"

#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

namespace {

constexpr const wchar_t* kVersionSection = L"IsNewVerSion";
constexpr int kOlderColumnLayout = 1;

} // namespace

namespace pxr9::foundation {

CString UserDataInfoPath()
{
    return UserDataFile(pxr9::foundation::CurrentLogin().GetUserName(), L"UserDataInfo.ini");
}

bool WriteUserFileValue(const CString& file, const CString& section, const CString& key, const CString& value)
{
    // An unusable account arrives here as an empty path. Left(slash) drops the file name and
    // leaves the folder to create.
    const int slash = file.ReverseFind(L'/');
    if (file.IsEmpty() || slash < 0 || !core::CreateDirectories(file.Left(slash))) {
        return false;
    }
    return core::WriteProfileString(file, section, key, value);
}

} // namespace pxr9::foundation

bool IsNewUserDataVersion()
{
    const int version =
        pxr9::foundation::ReadIniInt(pxr9::foundation::UserDataInfoPath(), kVersionSection, L"ver", kOlderColumnLayout);
    // A stored 65537 (0x10001) still counts as 1; the 2 from SetNewUserDataVersion does not.
    return (version & 0xFFFF) == kOlderColumnLayout;
}

bool SetNewUserDataVersion()
{
    return pxr9::foundation::WriteUserFileValue(pxr9::foundation::UserDataInfoPath(), kVersionSection, L"ver", L"2");
}
