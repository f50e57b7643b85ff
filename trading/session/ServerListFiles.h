#pragma once
// The gateway server lists and which file each step of the channels reads. A list is an ini
// section (QKGAMESVR for the trade channel, QKMARKETSVR for the market/message channel) with
// `count` (default 1) and per host `host%d` (default "0.0.0.0"), `port%d` (default 0) and
// `type%d` (2: TLS). Which file: see the operations. Reads only; UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::trading::session {

inline constexpr const wchar_t* kTradeServerSection = L"QKGAMESVR";
inline constexpr const wchar_t* kMarketServerSection = L"QKMARKETSVR";

struct ServerEntry
{
    CString host;
    WORD port = 0;
    int type = 0;

    // "0.0.0.0" with port 0: an unset entry, never connected to.
    [[nodiscard]] bool IsUnset() const { return host == L"0.0.0.0" && port == 0; }
    [[nodiscard]] bool UsesTls() const { return type == 2; }
};

class ServerListFiles final
{
public:
    // The configuration's server list of the company and environment (qksvr<real|demo>.ini): the
    // host count of channel 1 and its next host after a failed connect.
    [[nodiscard]] static CString ConfiguredFile();
    // The backup list the login stores from the broker's answer (config/qksvrback.ini).
    [[nodiscard]] static CString BackupFile();
    // The next trade host after a drop or a login time-out: the backup list while it is in use,
    // else the program's list of the environment.
    [[nodiscard]] static CString AfterDropFile(const CString& environment);
    // The program's list of the environment (config/qksvrreal.ini or config/qksvrdemo.ini for the
    // environment text "Real" or "Demo", in any case): the first connect of the market/message
    // channel.
    [[nodiscard]] static CString EnvironmentFile(const CString& environment);
    // A round of channel 0 (its host count, start host, first connect and the next host after a
    // failed connect): the backup list while it is in use, else the account's own list when the
    // configuration asks for it, else the configured list. One file for the whole
    // round, so a host position always names a host of the list it was taken from.
    [[nodiscard]] static CString StartHostsFile();

    // The backup list is in use (the configuration's server-file flag).
    [[nodiscard]] static bool IsBackupInUse();
    // A backup list is offered: config/qksvrback.ini exists and is not in use yet.
    [[nodiscard]] static bool IsBackupOffered();
    static void UseBackup();

    [[nodiscard]] static UINT ReadCount(const CString& file, const wchar_t* section);
    [[nodiscard]] static ServerEntry ReadEntry(const CString& file, const wchar_t* section, UINT index);
    // The market/message list's own `port` key (no index; default 0).
    [[nodiscard]] static WORD ReadMarketPort(const CString& file);
};

} // namespace pxr9::trading::session
