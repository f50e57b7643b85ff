#include "foundation/SysSetting.h"

#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"

namespace {

using pxr9::foundation::AppConfigFile;
using pxr9::foundation::ReadIniInt;

constexpr const wchar_t* kSystem = L"system";
// Read as the default to tell a missing key from a stored one.
constexpr int kMissing = 999;

CString SysSettingPath()
{
    return AppConfigFile(L"syssetting.ini");
}

bool WriteFlag(const wchar_t* key, bool value)
{
    return pxr9::foundation::WriteIniInt(SysSettingPath(), kSystem, key, value ? 1 : 0);
}

// Copies one switch from the old file when syssetting.ini lacks it.
bool MigrateFlag(const wchar_t* key)
{
    if (ReadIniInt(SysSettingPath(), kSystem, key, kMissing) != kMissing) {
        return true;
    }
    return WriteFlag(key, ReadIniInt(AppConfigFile(L"qksvr.ini"), kSystem, key, 0) == 1);
}

} // namespace

bool MigrateSysSetting()
{
    const bool autorunKept = MigrateFlag(L"autorun");
    const bool trayKept = MigrateFlag(L"tray");
    // The old section goes only once both switches are in syssetting.ini; otherwise the next start
    // migrates them again instead of losing the trader's choices.
    if (!autorunKept || !trayKept) {
        return false;
    }
    return pxr9::foundation::DeleteIniSection(AppConfigFile(L"qksvr.ini"), kSystem);
}

bool SetSysAutorun(bool autorun)
{
    return WriteFlag(L"autorun", autorun);
}

bool SetSysTray(bool tray)
{
    return WriteFlag(L"tray", tray);
}

bool IsSysAutorun()
{
    return ReadIniInt(SysSettingPath(), kSystem, L"autorun", 0) != 0;
}

bool IsSysAutoTray()
{
    return ReadIniInt(SysSettingPath(), kSystem, L"tray", 0) != 0;
}

int IsSysLock()
{
    return ReadIniInt(SysSettingPath(), kSystem, L"lock", 0);
}

CString GetSysAutorunName()
{
    const CString name = pxr9::foundation::ReadIniString(SysSettingPath(), kSystem, L"autorun_name");
    if (!name.IsEmpty()) {
        return name;
    }
    return pxr9::foundation::ReadIniString(AppConfigFile(L"qkclt.ini"), L"TEXT", L"main-title");
}
