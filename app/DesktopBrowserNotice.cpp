/*
 * Turns a failed browser opening into a log line and a message box, through a callback registered
 * once with the GUI layer.
 */
#include "app/DesktopBrowserNotice.h"

#include "app/DlgMessage.h"
#include "foundation/RunLog.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/DialogTypes.h"
#include "ui/LangPublic.h"

namespace pxr9::app {
namespace {

constexpr UINT kNoBrowserText = 90722;
// "No address is configured for this page." (also the web report window's failure title)
constexpr UINT kNoAddressText = 90731;

} // namespace

CString DesktopBrowserFailureText(const CString& url)
{
    if (url.IsEmpty())
        return LoadLangText(kNoAddressText);
    CString text;
    // The language text is the format string, so each translation needs one string placeholder for
    // the address.
    text.Format(LoadLangText(kNoBrowserText).GetString(), url.GetString());
    return text;
}

void InstallDesktopBrowserNotice()
{
    // The callback captures nothing, so it depends on no object's lifetime.
    gui::SetWebAddressFailureNotice([](const CString& url) {
        if (url.IsEmpty())
            WriteRunLog(1, L"A page with no address was asked for the desktop's browser.");
        else
            WriteRunLog(1, L"The desktop's browser did not open %s.", url.GetString());
        ShowMessageDlg(DesktopBrowserFailureText(url), MB_ICONWARNING, nullptr);
    });
}

} // namespace pxr9::app
