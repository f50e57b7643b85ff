#pragma once
// CHtmlView: a child window that shows a web page (Qt WebEngine). The program opens local pages
// (file paths or file: addresses) and https pages with Navigate2; what a page may open by itself,
// and where a link that leaves it goes, follows NavigationPolicy.h: links to http or https
// addresses the view may not show open in the desktop's browser (OnOpenLinkOutside).
//
// Notices, for derived windows, on the UI thread: OnBeforeNavigate2 before every navigation of the
// main frame (setting *pbCancel stops it), OnDocumentComplete when a page has finished loading,
// OnNavigateError when it could not be loaded (a network error, a refused certificate),
// OnShowMessage for a script's alert or confirm, and OnLinkClick for the user's clicks on links
// when the view connected its click sink (EnableClickSink, before Create).
// Without a QApplication the window has no page: Navigate2 still checks and answers, and shows
// nothing. The engine is loaded when the first view is made; when it cannot be, the window shows
// a notice saying so in place of its pages (and Navigate2 answers as without a page), in the
// interface language: it takes its text again whenever the controls' language changes
// (SetControlLanguage).

#include "platform/gui/Wnd.h"

#include <functional>

// Navigate2's flags (the browser's navigation constants). The engine keeps no cache for the
// program's pages, so every load is one that neither reads nor writes a cache.
inline constexpr DWORD navNoHistory = 0x2;
inline constexpr DWORD navNoReadFromCache = 0x4;
inline constexpr DWORD navNoWriteToCache = 0x8;

// The print command of the views that print their page.
inline constexpr UINT ID_FILE_PRINT = 57607;

namespace pxr9::browser::detail {
class WebPage;
}

class CHtmlView : public CWnd
{
public:
    // How a page's message shows: text, caption, MB_* type; answers IDOK or IDCANCEL.
    using MessageDialog = std::function<int(const CString& text, const CString& caption, UINT type)>;

    // The terminal's message dialog for every view's page messages (the program sets it at start;
    // unset: the platform's message box).
    static void SetMessageDialog(MessageDialog dialog);

    // The notice a view shows in place of its pages when the browser engine cannot be loaded, in
    // the interface language, with `error` (why the engine could not be loaded) in it.
    using MissingEngineText = std::function<CString(const CString& error)>;
    // The terminal's notice text (the program sets it at start; unset: an English text).
    static void SetMissingEngineText(MissingEngineText text);

    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Opens a local page or an https page. FALSE, and the shown page stays, when the address is
    // neither or OnBeforeNavigate2 cancelled it. With navNoHistory the page leaves no page before it
    // in the view's history to go back to.
    BOOL Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr);
    // The address of the page shown (or being opened); empty before the first navigation.
    [[nodiscard]] CString GetLocationURL() const;
    // True when the view shows the page at the address (a file path or an address), or is opening
    // it.
    [[nodiscard]] bool IsShowing(LPCTSTR lpszURL) const;
    // Runs a script in the page shown, which changes that page in place (no load: the page keeps
    // its scroll positions). Nothing without a page.
    void ExecScript(const CString& source);
    // True while a page is loading.
    [[nodiscard]] BOOL GetBusy() const { return m_busy ? TRUE : FALSE; }

protected:
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, BOOL* pbCancel);
    virtual void OnDocumentComplete(LPCTSTR lpszURL);
    // The page at the address could not be loaded: the engine's error code (negative; a refused
    // certificate's among the ERR_CERT_* codes, -200..-299), its text, and whether the
    // certificate was refused. The base does nothing (the engine shows its own error page).
    virtual void OnNavigateError(LPCTSTR lpszURL, int nError, const CString& strError, BOOL bCertificate);
    // A link that leaves the page with an http or https address: the desktop's browser opens it.
    virtual void OnOpenLinkOutside(LPCTSTR lpszURL);
    // A script's alert (MB_OK) or confirm (MB_OKCANCEL): the answer, IDOK or IDCANCEL. The base
    // shows it under the message dialog's own caption.
    virtual int OnShowMessage(const CString& text, UINT type);
    // Shows a page's message in the installed message dialog (else a message box over the view).
    int ShowPageMessage(const CString& text, const CString& caption, UINT type);
    // The user clicked a link whose "href" is `href` (as written, not empty); the page does not
    // follow it. Only with the click sink.
    virtual void OnLinkClick(LPCTSTR href);
    // A page script called a method the view publishes (window.external.GetMoreNews or ClickItem).
    // Only with the click sink; the base does nothing.
    virtual void OnExternalCall(const CString& method);

    // The print command: the print dialog, then the page shown printed on the printer or into the
    // PDF file chosen there. Nothing while an earlier print runs or without a page.
    void OnFilePrint();

    // Before Create: the view takes the user's link clicks (OnLinkClick) from its pages.
    void EnableClickSink() { m_clickSink = true; }
    // The browser's own context menu (shown, the default) or none.
    void ShowContextMenu(bool shown);

    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;

private:
    [[nodiscard]] pxr9::browser::detail::WebPage* View() const;

    bool m_busy = false;
    bool m_printing = false;
    bool m_clickSink = false;
    bool m_contextMenuShown = true;
};
