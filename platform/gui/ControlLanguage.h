#pragma once
// The language of the standard controls that show words of their own: the month and day names of
// the date pickers and month calendars, and their first day of the week, and Qt's own words in its
// stock dialogs (standard buttons, the print set-up, file, font and colour choosers). They follow
// the terminal's language, not the system's locale.

#include "platform/core/CString.h"

namespace pxr9::gui {

// `localeName` as "zh_CN", "zh_TW", "en_US": every date picker and calendar, present and to come,
// and every stock dialog made after it speaks that language.
void SetControlLanguage(const CString& localeName);

} // namespace pxr9::gui
