/*
 * Wraps the profile functions, adding a length cut for strings, a section lookup that ignores case
 * and a delete that accepts an absent section.
 */
#include "foundation/IniValue.h"

#include "platform/core/Profile.h"

namespace pxr9::foundation {

CString ReadIniString(const CString& file, const CString& section, const CString& key, const CString& def)
{
    // The cut comes after the lookup, so a long default is shortened too.
    return core::ReadProfileString(file, section, key, def).Left(kMaxIniValueLength);
}

int ReadIniInt(const CString& file, const CString& section, const CString& key, int def)
{
    return core::ReadProfileInt(file, section, key, def);
}

bool WriteIniInt(const CString& file, const CString& section, const CString& key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return core::WriteProfileString(file, section, key, text);
}

bool HasIniSection(const CString& file, const CString& section)
{
    for (const CString& name : core::ReadSectionNames(file)) {
        if (name.CompareNoCase(section) == 0) {
            return true;
        }
    }
    return false;
}

bool DeleteIniSection(const CString& file, const CString& section)
{
    // An absent section counts as success without touching the file; otherwise the null key makes
    // the call remove the whole section instead of one entry.
    return !HasIniSection(file, section) || WritePrivateProfileString(section, nullptr, nullptr, file) != FALSE;
}

CString NumberedName(const wchar_t* prefix, int number)
{
    CString name;
    // The number is not padded: prefix "Item" with 7 gives "Item7".
    name.Format(L"%s%d", prefix, number);
    return name;
}

} // namespace pxr9::foundation
