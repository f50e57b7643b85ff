#include "trading/session/ServerListFiles.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/ProfileCount.h"

namespace pxr9::trading::session {

namespace {

// More servers than a list could ever name means a damaged count.
constexpr int kMaxListedServers = 256;

CString Key(const wchar_t* name, UINT index)
{
    CString key;
    key.Format(L"%s%u", name, index);
    return key;
}

} // namespace

CString ServerListFiles::ConfiguredFile()
{
    return CConfig::GetInstance()->GetServerIniPath();
}

CString ServerListFiles::BackupFile()
{
    return foundation::AppConfigFile(L"qksvrback.ini");
}

CString ServerListFiles::AfterDropFile(const CString& environment)
{
    return IsBackupInUse() ? BackupFile() : EnvironmentFile(environment);
}

CString ServerListFiles::EnvironmentFile(const CString& environment)
{
    // The environment text is "Real" or "Demo", while the files are named qksvrreal.ini and
    // qksvrdemo.ini: one file for both spellings, as on a file system that ignores case.
    CString word = environment;
    word.MakeLower();
    return GetAppDir() + L"config/qksvr" + word + L".ini";
}

CString ServerListFiles::StartHostsFile()
{
    const CConfig* config = CConfig::GetInstance();
    if (IsBackupInUse())
        return BackupFile();
    const CString account = config->m_strUserName;
    // The account becomes a folder name: only a single safe path component is used.
    if (config->m_nSessionValues[CConfig::kAccountServerListSession] != 0 && core::IsSafePathComponent(account))
        return GetAppDir() + L"config/" + account + L"/qksvr.ini";
    return ConfiguredFile();
}

bool ServerListFiles::IsBackupInUse()
{
    return CConfig::GetInstance()->m_nSessionValues[CConfig::kServerFileListSession] != 0;
}

bool ServerListFiles::IsBackupOffered()
{
    return !IsBackupInUse() && core::FileExists(BackupFile());
}

void ServerListFiles::UseBackup()
{
    CConfig::GetInstance()->m_nSessionValues[CConfig::kServerFileListSession] = 1;
}

UINT ServerListFiles::ReadCount(const CString& file, const wchar_t* section)
{
    return static_cast<UINT>(core::ReadProfileCount(file, section, L"count", 1, kMaxListedServers));
}

ServerEntry ServerListFiles::ReadEntry(const CString& file, const wchar_t* section, UINT index)
{
    ServerEntry entry;
    entry.host = core::ReadProfileString(file, section, Key(L"host", index), L"0.0.0.0");
    entry.port = static_cast<WORD>(GetPrivateProfileInt(section, Key(L"port", index), 0, file));
    entry.type = static_cast<int>(GetPrivateProfileInt(section, Key(L"type", index), 0, file));
    return entry;
}

WORD ServerListFiles::ReadMarketPort(const CString& file)
{
    return static_cast<WORD>(GetPrivateProfileInt(kMarketServerSection, L"port", 0, file));
}

} // namespace pxr9::trading::session
