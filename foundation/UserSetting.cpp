/*
 * Reads and writes single values in the current account's setting.ini. Reads go through
 * ExistingSettingFile, which leaves a missing folder missing and lets the caller's default stand;
 * writes go through WritableSettingFile, which creates it. The path is worked out again from the
 * current login on each call, so after a change of account the same section and key lead to
 * another file.
 */
#include "foundation/UserSetting.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

namespace {

constexpr int kGmtTimeZoneValue = 11; // [CONFIGVALUE] gmt-timezone of the client settings

// The settings file of the current user when the folder exists; empty otherwise.
CString ExistingSettingFile()
{
    // The file name is joined on directly, so CurrentUserDir has to end with a separator.
    return pxr9::foundation::CurrentUserDirExists() ? pxr9::foundation::CurrentUserDir() + L"setting.ini" : CString();
}

// The settings file of the current user, creating its folder; empty when that is impossible.
CString WritableSettingFile()
{
    return pxr9::foundation::EnsureCurrentUserDir() ? pxr9::foundation::CurrentUserDir() + L"setting.ini" : CString();
}

} // namespace

int ReadUserSettingInt(const CString& section, const CString& key, int def)
{
    const CString file = ExistingSettingFile();
    return file.IsEmpty() ? def : pxr9::foundation::ReadIniInt(file, section, key, def);
}

CString ReadUserSettingString(const CString& section, const CString& key, const CString& def)
{
    const CString file = ExistingSettingFile();
    return file.IsEmpty() ? def : pxr9::foundation::ReadIniString(file, section, key, def);
}

bool WriteUserSettingInt(const CString& section, const CString& key, int value)
{
    const CString file = WritableSettingFile();
    return !file.IsEmpty() && pxr9::foundation::WriteIniInt(file, section, key, value);
}

bool WriteUserSettingString(const CString& section, const CString& key, const CString& text)
{
    const CString file = WritableSettingFile();
    return !file.IsEmpty() && pxr9::core::WriteProfileString(file, section, key, text);
}

CString GetChartSectionName(int chartKind)
{
    // Callers use the empty name as the sign of an unknown chart kind.
    switch (chartKind) {
    case 0:
        return L"klineChart";
    case 1:
        return L"fenshiChart";
    case 2:
        return L"tickChart";
    default:
        return CString();
    }
}

int GetUserTimeZone()
{
    // The brand's value is fetched before the user's key is read, even if the user has a zone of
    // their own.
    return ReadUserSettingInt(L"GMT", L"TimeZone", CClientConfig::GetInstance()->GetConfigValue(kGmtTimeZoneValue));
}

bool SetUserTimeZone(int hours)
{
    return WriteUserSettingInt(L"GMT", L"TimeZone", hours);
}

namespace pxr9::foundation {

CString CurrentUserDir()
{
    return UserDataDir(pxr9::foundation::CurrentLogin().GetUserName());
}

bool CurrentUserDirExists()
{
    const CString dir = CurrentUserDir();
    // An empty path means an unusable account and is not passed on to the file check.
    return !dir.IsEmpty() && core::FileExists(dir);
}

bool EnsureCurrentUserDir()
{
    const CString dir = CurrentUserDir();
    return !dir.IsEmpty() && core::CreateDirectories(dir);
}

} // namespace pxr9::foundation
