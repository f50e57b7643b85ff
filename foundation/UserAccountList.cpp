/*
 * Keeps the remembered logins in User.ini and carries them from the older two-section layout into
 * the single [account] section. Whether that section exists decides which layout is read, so
 * migration and loading make the same test. Saving builds a record from the configuration and the
 * login logic, seals or forgets the password, finds the entry number for the name and writes the
 * keys. No list is held between calls; it is loaded afresh when needed.
 */
#include "foundation/UserAccountList.h"

#include "foundation/RememberedPasswords.h"

#include "foundation/Config.h"
#include "foundation/DesCipher.h"
#include "foundation/IniValue.h"

#include "outside/glossa/TextRes.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateFile.h"
#include "platform/core/Profile.h"
#include "platform/core/ProfileCount.h"

#include <cwchar>

namespace {

using pxr9::foundation::HasIniSection;
using pxr9::foundation::NumberedName;
using pxr9::foundation::ReadIniInt;
using pxr9::foundation::ReadIniString;
using pxr9::foundation::UserIniPath;

constexpr const wchar_t* kAccountSection = L"account";
// More remembered accounts than a login list could ever show means a damaged count.
constexpr int kMaxRememberedAccounts = 1000;

// The key names of one list format.
struct ListKeys
{
    const wchar_t* name;
    const wchar_t* check;
    const wchar_t* lang;
    const wchar_t* style;
    const wchar_t* lastTime;
    const wchar_t* encrypt;
};

constexpr ListKeys kCurrentKeys{L"name", L"check", L"lang", L"style", L"lasttime", L"encrypt"};
constexpr ListKeys kOlderKeys{L"name", L"nCheck", L"nLang", L"nStyle", L"LastTime", L"Encrypt"};

// Reads the digits as an unsigned number and keeps the bits. Text without digits gives 0, so an
// entry without a login time sorts last; a value too large for 64 bits ends up as -1 and sorts
// first, since SortMostRecentFirst compares unsigned.
std::int64_t ParseInt64(const CString& text)
{
    return static_cast<std::int64_t>(std::wcstoull(text.GetString(), nullptr, 10));
}

CString FormatInt64(std::int64_t value)
{
    CString text;
    text.Format(L"%lld", static_cast<long long>(value));
    return text;
}

CString FormatInt(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Appends the entries of a section in one format; entries without a name are skipped.
void ReadSection(const CString& file, const CString& section, const ListKeys& keys, UserAccountList& list)
{
    const int count = pxr9::core::ReadProfileCount(file, section, L"count", 0, kMaxRememberedAccounts);
    for (int n = 1; n <= count; ++n) {
        UserAccountInfo record;
        record.strName = ReadIniString(file, section, NumberedName(keys.name, n));
        if (record.strName.IsEmpty()) {
            continue;
        }
        record.bCheck = ReadIniInt(file, section, NumberedName(keys.check, n), 0) != 0;
        record.nLang = ReadIniInt(file, section, NumberedName(keys.lang, n), 0);
        record.nStyle = ReadIniInt(file, section, NumberedName(keys.style, n), 0);
        record.nLastTime = ParseInt64(ReadIniString(file, section, NumberedName(keys.lastTime, n)));
        if (record.bCheck) {
            record.strEncrypt = ReadIniString(file, section, NumberedName(keys.encrypt, n));
        }
        list.push_back(std::move(record));
    }
}

void SortMostRecentFirst(UserAccountList& list)
{
    // std::list::sort is stable: equal times keep their order.
    list.sort([](const UserAccountInfo& a, const UserAccountInfo& b) {
        return static_cast<std::uint64_t>(a.nLastTime) > static_cast<std::uint64_t>(b.nLastTime);
    });
}

// The second sort runs over both sections together and merges them by time: Demo times 9 and 5
// with a Real time 7 end as 9, 7, 5. At equal times Demo entries stay ahead, because they were
// appended first.
void ReadOlderLists(const CString& file, UserAccountList& list)
{
    ReadSection(file, L"Demo", kOlderKeys, list);
    SortMostRecentFirst(list);
    ReadSection(file, L"Real", kOlderKeys, list);
    SortMostRecentFirst(list);
}

// The folder holds User.ini with its remembered passwords: readable by the user only.
bool EnsureUserDataFolder()
{
    return pxr9::core::CreatePrivateDirectory(GetAppDir() + L"UserData");
}

} // namespace

namespace pxr9::foundation {

CString UserIniPath()
{
    return GetAppDir() + L"UserData/User.ini";
}

bool MigrateUserAccounts()
{
    const CString file = UserIniPath();
    if (HasIniSection(file, kAccountSection)) {
        return true;
    }
    UserAccountList older;
    ReadOlderLists(file, older);
    if (!EnsureUserDataFolder()) {
        return false;
    }
    int n = 0;
    for (const UserAccountInfo& record : older) {
        if (!AddUserAccount(record, kAccountSection, ++n)) {
            return false;
        }
    }
    // Written even when both older lists were empty: count=0 then puts the section in the file,
    // and the next start returns at the check above.
    return core::WriteProfileString(file, kAccountSection, L"count", FormatInt(n));
}

// Works on its own copy of the record, so sealing the password does not change the caller's. With
// names A and B stored, B overwrites entry 2 and leaves the count alone, while C raises the count
// to 3 and becomes entry 3.
bool StoreUserAccount(UserAccountInfo record, const CString& password)
{
    if (record.strName.IsEmpty() || !EnsureUserDataFolder()) {
        return false;
    }
    if (record.bCheck) {
        record.strEncrypt = SealRememberedPassword(record.strName, password);
    } else {
        // A password the user no longer wants kept leaves every store it was kept in.
        ForgetRememberedPassword(record.strName);
        record.strEncrypt.Empty();
    }
    const CString file = UserIniPath();
    const int count = pxr9::core::ReadProfileCount(file, kAccountSection, L"count", 0, kMaxRememberedAccounts);
    int entry = count + 1;
    for (int n = 1; n <= count; ++n) {
        if (ReadIniString(file, kAccountSection, NumberedName(L"name", n)) == record.strName) {
            entry = n;
            break;
        }
    }
    if (entry > count && !core::WriteProfileString(file, kAccountSection, L"count", FormatInt(entry))) {
        return false;
    }
    return AddUserAccount(record, kAccountSection, entry);
}

} // namespace pxr9::foundation

// The presence of the section decides, not its contents: [account] with count 0 gives an empty
// list and the older sections are not looked at.
void LoadUserAccountList(UserAccountList& list)
{
    list.clear();
    const CString file = UserIniPath();
    if (HasIniSection(file, kAccountSection)) {
        ReadSection(file, kAccountSection, kCurrentKeys, list);
        SortMostRecentFirst(list);
    } else {
        ReadOlderLists(file, list);
    }
}

// The chain stops at the first failure, and KeepFilePrivate has to succeed before anything is
// written. The key names repeat kCurrentKeys and must stay equal to them, or ReadSection would not
// find what is stored here.
bool AddUserAccount(const UserAccountInfo& record, const CString& section, int n)
{
    const CString file = UserIniPath();
    // An empty text is still written for an unticked entry, to replace a sealed password left from
    // an earlier save under the same number.
    const CString encrypt = record.bCheck ? record.strEncrypt : CString();
    return pxr9::core::KeepFilePrivate(file) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"name", n), record.strName) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"lasttime", n), FormatInt64(record.nLastTime)) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"lang", n), FormatInt(record.nLang)) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"style", n), FormatInt(record.nStyle)) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"check", n), FormatInt(record.bCheck ? 1 : 0)) &&
           pxr9::core::WriteProfileString(file, section, NumberedName(L"encrypt", n), encrypt);
}

bool RemoveUserAccount(const CString& name)
{
    UserAccountList list;
    LoadUserAccountList(list);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->strName == name) {
            list.erase(it);
            const CString file = UserIniPath();
            // The remaining entries are renumbered, so the section is deleted first: removing
            // entry 2 of 3 writes only 1 and 2, and the old name3 and its other keys would
            // otherwise stay behind.
            return pxr9::foundation::DeleteIniSection(file, kAccountSection) &&
                   SaveAccountList(file, kAccountSection, list);
        }
    }
    return false;
}

bool SaveAccountList(const CString& file, const CString& section, const UserAccountList& list)
{
    // Nameless records are dropped before counting, so count matches the last number written: A,
    // empty, C become entries 1 and 2 with count 2.
    UserAccountList named;
    for (const UserAccountInfo& record : list) {
        if (!record.strName.IsEmpty()) {
            named.push_back(record);
        }
    }
    if (!pxr9::core::KeepFilePrivate(file) ||
        !pxr9::core::WriteProfileString(file, section, L"count", FormatInt(static_cast<int>(named.size())))) {
        return false;
    }
    if (named.empty()) {
        return pxr9::foundation::DeleteIniSection(file, section);
    }
    int n = 0;
    for (const UserAccountInfo& record : named) {
        if (!AddUserAccount(record, section, ++n)) {
            return false;
        }
    }
    return true;
}

bool SaveUserAccountList()
{
    const CConfig& config = *CConfig::GetInstance();
    const pxr9::foundation::ILoginLogicLink* login = config.GetLinks().loginLogic;
    // The configuration's user name only decides whether there is a login to save; the name stored
    // comes from the login logic, and StoreUserAccount refuses it when empty.
    if (config.GetUserName().IsEmpty() || login == nullptr) {
        return false;
    }
    UserAccountInfo record;
    record.strName = login->GetLoginName();
    record.bCheck = config.m_nRememberPwd != 0;
    // The user interface's language: the text library's instance is gone by the time this runs at exit.
    const pxr9::foundation::ILanguageLink* language = config.GetLinks().language;
    record.nLang = language != nullptr ? language->CurrentLanguage() : CTextRes::GetInstance()->GetLangType();
    record.nStyle = config.m_nStyle;
    record.nLastTime = pxr9::core::WallNow();
    return pxr9::foundation::StoreUserAccount(record, login->GetPassword());
}
