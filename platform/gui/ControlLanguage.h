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

// The program's own local pages that hold words (the placeholder pages of the embedded browser)
// come in one file per language: "<name>.html" in simplified Chinese, "<name>_tr.html" in
// traditional Chinese, "<name>_en.html" in English. The suffix of the language SetControlLanguage
// set last: "_tr" for traditional Chinese, "_en" for English, none for simplified Chinese (the
// terminal's first language, also before any call) and any language without pages of its own.
[[nodiscard]] CString LocalPageSuffix();

} // namespace pxr9::gui
