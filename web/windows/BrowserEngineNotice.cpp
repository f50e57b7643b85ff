#include "web/windows/BrowserEngineNotice.h"

#include "platform/browser/HtmlView.h"
#include "ui/LangPublic.h"

namespace pxr9::web {

namespace {

// "Web pages cannot be shown: the browser engine could not be loaded (%s)."
constexpr UINT kMissingEngineText = 90762;

} // namespace

CString BrowserEngineNoticeText(const CString& error)
{
    CString text;
    text.Format(LoadLangText(kMissingEngineText).GetString(), error.GetString());
    return text;
}

void InstallBrowserEngineNotice()
{
    CHtmlView::SetMissingEngineText(&BrowserEngineNoticeText);
}

} // namespace pxr9::web
