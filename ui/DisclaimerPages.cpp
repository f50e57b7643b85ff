/*
 * Joins family, language and skin into a relative path: "Disclaimer", 2 and true give
 * "htmlpage/Disclaimer_en_white.html".
 */
#include "ui/DisclaimerPages.h"

namespace pxr9::ui {

CString DisclaimerPage(const CString& family, int language, bool lightSkin)
{
    const wchar_t* languageSuffix = language == 1 ? L"_tr" : language == 2 ? L"_en" : language == 3 ? L"_vi" : L"";
    return L"htmlpage/" + family + languageSuffix + (lightSkin ? L"_white" : L"") + L".html";
}

} // namespace pxr9::ui
