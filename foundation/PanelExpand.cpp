/*
 * Keeps one panel flag as the text "1" or "0" in the current account's settings; a missing account
 * folder counts as a missing section, and the folder test comes before the file lookup.
 */
#include "foundation/PanelExpand.h"

#include "foundation/IniValue.h"
#include "foundation/UserSetting.h"

namespace {

constexpr const wchar_t* kSection = L"DefaultIndent";

} // namespace

bool SetPanelExpand(bool expand)
{
    return WriteUserSettingString(kSection, L"btnExpand", expand ? L"1" : L"0");
}

bool IsPanelExpand()
{
    return ReadUserSettingInt(kSection, L"btnExpand", 0) != 0;
}

bool LacksDefaultIndentSection()
{
    const CString dir = pxr9::foundation::CurrentUserDir();
    return dir.IsEmpty() || !pxr9::foundation::HasIniSection(dir + L"setting.ini", kSection);
}
