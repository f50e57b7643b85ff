#include "platform/browser/ReportHtmlView.h"

CString SingleBackslashes(const CString& url)
{
    const bool local = url.Left(8) == L"file:///" || (url.GetLength() > 2 && url[1] == L':' && url[2] == L'\\');
    if (!local)
        return url;
    CString single = url;
    single.Replace(L"\\\\", L"\\");
    return single;
}

BOOL CReportHtmlView::OpenUrl(const CString& url)
{
    // The address is never traced: a sign-on page carries its token in it.
    return Navigate2(SingleBackslashes(url));
}

void CReportHtmlView::OnOpenLink(const std::string& address)
{
    if (!address.starts_with("http"))
        return;
    const CString url(address);
    if (Allows(url))
        OpenUrl(url);
    else
        OnOpenLinkOutside(url);
}

void CReportHtmlView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD /*nFlags*/, LPCTSTR /*lpszTargetFrameName*/,
                                        BOOL* pbCancel)
{
    if (!Allows(CString(lpszURL)))
        *pbCancel = TRUE;
}
