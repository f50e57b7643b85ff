#include "platform/browser/ReportHtmlView.h"

#include "platform/browser/WebEngineFront.h"

CString SingleBackslashes(const CString& url)
{
    const bool local = url.Left(8) == L"file:///" || (url.GetLength() > 2 && url[1] == L':' && url[2] == L'\\');
    if (!local)
        return url;
    CString single = url;
    single.Replace(L"\\\\", L"\\");
    return single;
}

CReportHtmlView::CReportHtmlView()
{
    SetContextMenuMode(0);
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
}

BOOL CReportHtmlView::OpenUrl(const CString& url)
{
    // The address is never traced: a sign-on page carries its token in it.
    return Navigate2(SingleBackslashes(url), navNoHistory | navNoReadFromCache | navNoWriteToCache);
}

namespace {

// The address without its query and fragment.
CString Document(const CString& url)
{
    const int end = url.FindOneOf(L"?#");
    return end < 0 ? url : url.Left(end);
}

} // namespace

BOOL CReportHtmlView::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CQKHtmlView::Create(lpszWindowName, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    OpenUrl(CalendarPageFile());
    return TRUE;
}

void CReportHtmlView::OnExternalCall(const CString& method)
{
    if (method == L"GetMoreNews")
        ShowMoreNews();
}

BOOL CReportHtmlView::ShowFailurePage(const CString& pageUrl, std::function<void()> retry)
{
    m_failurePage = Document(pxr9::browser::detail::ToCString(pxr9::browser::detail::ToUrl(pageUrl)));
    m_retry = std::move(retry);
    return OpenUrl(pageUrl);
}

bool CReportHtmlView::ShowsFailurePage() const
{
    return !m_failurePage.IsEmpty() && Document(GetLocationURL()) == m_failurePage;
}

void CReportHtmlView::OnNavigateError(LPCTSTR lpszURL, int nError, const CString& strError, BOOL bCertificate)
{
    if (m_failureHandler)
        m_failureHandler(CString(lpszURL), nError, strError, bCertificate != FALSE);
}

void CReportHtmlView::OnOpenLink(const std::string& address)
{
    if (m_retry && ShowsFailurePage()) {
        const std::function<void()> retry = m_retry; // the retry may show the failure page again
        retry();
        return;
    }
    if (!address.starts_with("http"))
        return;
    // A link the view may not show (a plain http page, another host) goes to the desktop's browser.
    const CString url(address);
    if (!Allows(url) || !OpenUrl(url))
        OnOpenLinkOutside(url);
}

void CReportHtmlView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD /*nFlags*/, LPCTSTR /*lpszTargetFrameName*/,
                                        BOOL* pbCancel)
{
    if (!Allows(CString(lpszURL)))
        *pbCancel = TRUE;
}
