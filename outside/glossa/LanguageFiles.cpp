/*
 * Maps a numeric language type to one of three libraries, and a library to the paths of its text
 * and menu tables, which share a base name and differ only in suffix.
 */
#include "outside/glossa/LanguageFiles.h"

#include "platform/core/Paths.h"

namespace pxr9::glossa {
namespace {

constexpr int kTraditionalChineseType = 1;
constexpr int kEnglishType = 2;

const wchar_t* BaseName(LanguageLibrary library)
{
    switch (library) {
    case LanguageLibrary::TraditionalChinese:
        return L"GlossaBig5";
    case LanguageLibrary::English:
        return L"GlossaEn";
    // Leaves the switch for the final return, which also serves a value outside the enumerators.
    case LanguageLibrary::SimplifiedChinese:
        break;
    }
    return L"GlossaGB";
}

CString TablePath(LanguageLibrary library, const wchar_t* suffix)
{
    // No separator is added here, so GetAppDir has to end in one.
    return GetAppDir() + L"Glossa/" + BaseName(library) + suffix;
}

} // namespace

LanguageLibrary LibraryOfLangType(int langType)
{
    switch (langType) {
    case kTraditionalChineseType:
        return LanguageLibrary::TraditionalChinese;
    case kEnglishType:
        return LanguageLibrary::English;
    default:
        return LanguageLibrary::SimplifiedChinese;
    }
}

CString TextTablePath(LanguageLibrary library)
{
    return TablePath(library, L".txt");
}

CString MenuTablePath(LanguageLibrary library)
{
    return TablePath(library, L".menus.txt");
}

} // namespace pxr9::glossa
