#pragma once
// Where the language library keeps its tables: one text file and one menu file per language under
// <program folder>Glossa/. Simplified Chinese also serves every language type other than
// traditional Chinese (1) and English (2), Vietnamese (3) included.

#include "platform/core/CString.h"

namespace pxr9::glossa {

enum class LanguageLibrary
{
    SimplifiedChinese,
    TraditionalChinese,
    English,
};

[[nodiscard]] LanguageLibrary LibraryOfLangType(int langType);

// Full paths of the library's tables, under the current program folder.
[[nodiscard]] CString TextTablePath(LanguageLibrary library);
[[nodiscard]] CString MenuTablePath(LanguageLibrary library);

} // namespace pxr9::glossa
