#pragma once
// The accounts used on this computer, most recent first, as the login window offers them: kept in
// UserData/User.ini, section [account] ("count", then "name<n>", "lasttime<n>", "lang<n>",
// "style<n>", "check<n>", "encrypt<n>" for n = 1..count). An older format with one list per
// environment ([Real] and [Demo] with "name<n>", "nCheck<n>", "nLang<n>", "nStyle<n>",
// "LastTime<n>", "Encrypt<n>") is read once and migrated.
//
// The remembered password is stored only for an entry whose user chose to remember it, in the
// desktop's secret store or sealed under this installation's own key (RememberedPasswords.h); it
// is never logged. Entries with an empty name are skipped when reading and writing. UI thread only.

#include "platform/core/CString.h"

#include <cstdint>
#include <list>

struct UserAccountInfo
{
    CString strName;            // login name; never empty in a list
    bool bCheck = false;        // the user chose to remember the password
    int nLang = 0;              // 0 simplified Chinese, 1 traditional Chinese, 2 English
    int nStyle = 0;             // 0 dark, 1 light
    std::int64_t nLastTime = 0; // last login, seconds since 1970 (UTC)
    CString strEncrypt;         // where the password is kept (RememberedPasswords.h); empty unless bCheck
};

using UserAccountList = std::list<UserAccountInfo>;

// Replaces the list with the stored accounts, most recent first (times compared as unsigned 64-bit;
// equal times keep their stored order). Reads the older format when there is no [account] section.
void LoadUserAccountList(UserAccountList& list);
// Writes the six keys of entry n of the section; false when a write failed.
bool AddUserAccount(const UserAccountInfo& record, const CString& section, int n);
// Removes the stored entry whose name equals `name` exactly (the same match as saving) and
// rewrites the list; nothing is written when no entry matches. False when no entry matched or a
// write failed.
bool RemoveUserAccount(const CString& name);
// Writes the list as entries 1, 2, ... with "count"; an empty list deletes the section. False
// when a write failed.
bool SaveAccountList(const CString& file, const CString& section, const UserAccountList& list);
// Stores the current login in the list (Clear at exit): the login logic's login name and password,
// the time, the language, the theme and the remember flag of the configuration. The entry of the
// same name (compared exactly) is overwritten, else appended. False when the configuration has no
// account name or a write failed.
bool SaveUserAccountList();

namespace pxr9::foundation {

// UserData/User.ini beside the executable.
[[nodiscard]] CString UserIniPath();
// Start-up: when User.ini has no [account] section, writes the older lists (Demo, then Real, sorted)
// as its entries and "count" (0 when both are empty).
bool MigrateUserAccounts();
// Stores one login: overwrites the entry of the same name or appends it. The password is
// enciphered only when `record.bCheck`; otherwise no password is stored and one kept earlier for
// the name is removed from the secret store as well.
bool StoreUserAccount(UserAccountInfo record, const CString& password);

} // namespace pxr9::foundation
