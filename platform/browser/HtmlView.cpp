/*
 * Hosts a web page in a CWnd and turns the engine's callbacks into virtual methods that derived
 * windows override. CreateWidget gets the engine and wires the events, or puts a notice in the
 * window when there is no engine. The other methods reach the page through View(), which is null
 * before creation and when the notice is shown, so they must test it. The message dialog and the
 * notice text are set once for all windows.
 */
#include "platform/browser/HtmlView.h"

#include "platform/browser/EngineModule.h"
#include "platform/browser/NavigationPolicy.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/Surface.h"

#include <QEvent>
#include <QLabel>
#include <QPrinter>

#include <string>
#include <utility>

using pxr9::browser::detail::WebPage;

namespace {

// A function-local static exists from its first use, so the setter may run at any point of the
// program's start.
CHtmlView::MessageDialog& TheMessageDialog()
{
    static CHtmlView::MessageDialog dialog;
    return dialog;
}

CHtmlView::MissingEngineText& TheMissingEngineText()
{
    static CHtmlView::MissingEngineText text;
    return text;
}

// What the window shows in place of its pages when the browser engine cannot be loaded: the
// notice in the interface language, taken again when the language changes.
class MissingEngineNotice final : public QLabel
{
public:
    // The error is kept because the text is built again from it at each locale change.
    explicit MissingEngineNotice(std::string error) : m_error(std::move(error))
    {
        setObjectName(QStringLiteral("missingBrowserEngine"));
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        TakeText();
    }

protected:
    // The controls' language reaches every widget as a locale change (SetControlLanguage).
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            TakeText();
        QLabel::changeEvent(event);
    }

private:
    void TakeText()
    {
        const CString error(m_error);
        // Without an installed text the English sentence is used, with the error in place of %1.
        if (const CHtmlView::MissingEngineText& text = TheMissingEngineText())
            setText(QString::fromStdWString(text(error).GetString()));
        else
            setText(QStringLiteral("Web pages cannot be shown: the browser engine could not be loaded (%1).")
                        .arg(QString::fromStdString(m_error)));
    }

    std::string m_error;
};

} // namespace

BOOL CHtmlView::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // WS_CHILD is added whatever style the caller passes.
    return CWnd::Create(nullptr, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Runs while the window is being created, so m_clickSink must be set before that; setting it later
// does not connect the link and script callbacks. The callbacks capture this window and must not
// run after it is gone.
std::unique_ptr<QWidget> CHtmlView::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    std::string error;
    pxr9::browser::detail::WebEngine* engine = pxr9::browser::detail::ProgramWebEngine(error);
    if (engine == nullptr)
        return std::make_unique<MissingEngineNotice>(error);
    pxr9::browser::detail::BrowserEvents events;
    events.beforeNavigate = [this](const CString& url) {
        BOOL cancel = FALSE;
        OnBeforeNavigate2(url, 0, nullptr, &cancel);
        // The two sides use opposite senses: the handler sets cancel to TRUE to stop, while the
        // event answers false to stop.
        return cancel == FALSE;
    };
    events.loadStarted = [this] { m_busy = true; };
    events.loadEnded = [this] { m_busy = false; };
    events.documentComplete = [this](const CString& url) { OnDocumentComplete(url); };
    events.loadFailed = [this](const CString& url, int error, const CString& text, bool certificate) {
        OnNavigateError(url, error, text, certificate ? TRUE : FALSE);
    };
    events.openOutside = [this](const CString& url) { OnOpenLinkOutside(url); };
    events.showMessage = [this](const CString& text, UINT type) { return OnShowMessage(text, type); };
    // Posted rather than called, so the print dialog opens from the message loop and not inside
    // the engine's callback.
    events.printRequested = [this] { PostMessage(WM_COMMAND, ID_FILE_PRINT, 0); };
    if (m_clickSink) {
        events.linkClicked = [this](const CString& href) { OnLinkClick(href); };
        events.externalCalled = [this](const CString& method) { OnExternalCall(method); };
    }
    auto view = engine->CreateView(std::move(events), [this] {
        // Called when the engine adds its inner widget; watching the surface's widget again
        // includes that one. There may be no surface, hence the test.
        if (pxr9::gui::detail::Surface* surface = pxr9::gui::detail::SurfaceOf(*this)) {
            surface->WatchControlEvents(*surface->Widget());
        }
    });
    // Applies a choice made by ShowContextMenu before the view existed. The reference cast throws
    // if the engine's view is not a WebPage.
    dynamic_cast<WebPage&>(*view).SetContextMenuShown(m_contextMenuShown);
    return view;
}

WebPage* CHtmlView::View() const
{
    // The cast gives null both for no widget and for the missing-engine notice.
    return dynamic_cast<WebPage*>(GetWidget());
}

// The policy is asked first, then the window through OnBeforeNavigate2, and only then is the page
// loaded. A null address, a verdict other than Load or a cancel gives FALSE; TRUE means the
// address was accepted, not that the page has loaded.
BOOL CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName)
{
    if (lpszURL == nullptr) {
        return FALSE;
    }
    const QUrl url = pxr9::browser::detail::ToUrl(CString(lpszURL));
    pxr9::browser::NavigationRequest request;
    request.target = pxr9::browser::detail::ToCString(url);
    request.current = GetLocationURL();
    request.origin = pxr9::browser::NavigationOrigin::Program;
    if (pxr9::browser::DecideNavigation(request) != pxr9::browser::NavigationVerdict::Load) {
        return FALSE;
    }
    BOOL cancel = FALSE;
    OnBeforeNavigate2(request.target, 0, lpszTargetFrameName, &cancel);
    if (cancel != FALSE) {
        return FALSE;
    }
    if (WebPage* view = View()) {
        // Set here already, so the window counts as busy before the engine reports loadStarted;
        // loadEnded clears it.
        m_busy = true;
        view->Load(url, (dwFlags & navNoHistory) != 0 ? pxr9::browser::detail::PageHistory::NoEntry
                                                      : pxr9::browser::detail::PageHistory::Entry);
    }
    return TRUE;
}

CString CHtmlView::GetLocationURL() const
{
    const WebPage* view = View();
    return view != nullptr ? pxr9::browser::detail::ToCString(view->Url()) : CString();
}

bool CHtmlView::IsShowing(LPCTSTR lpszURL) const
{
    const WebPage* view = View();
    // Both sides are compared as URLs, so the path "/tmp/help.html" matches the file URL the page
    // reports.
    return view != nullptr && lpszURL != nullptr && view->Url() == pxr9::browser::detail::ToUrl(CString(lpszURL));
}

// Without a page the script is dropped, not kept for later.
void CHtmlView::ExecScript(const CString& source)
{
    if (WebPage* view = View())
        view->RunScript(QString::fromStdWString(source.GetString()));
}

void CHtmlView::OnBeforeNavigate2(LPCTSTR /*lpszURL*/, DWORD /*nFlags*/, LPCTSTR /*lpszTargetFrameName*/,
                                  BOOL* /*pbCancel*/)
{
}

void CHtmlView::OnDocumentComplete(LPCTSTR /*lpszURL*/) {}

void CHtmlView::OnNavigateError(LPCTSTR /*lpszURL*/, int /*nError*/, const CString& /*strError*/, BOOL /*bCertificate*/)
{
}

void CHtmlView::SetMessageDialog(MessageDialog dialog)
{
    TheMessageDialog() = std::move(dialog);
}

void CHtmlView::SetMissingEngineText(MissingEngineText text)
{
    TheMissingEngineText() = std::move(text);
}

int CHtmlView::OnShowMessage(const CString& text, UINT type)
{
    // Passes an empty caption; an override can call ShowPageMessage with its own.
    return ShowPageMessage(text, CString(), type);
}

int CHtmlView::ShowPageMessage(const CString& text, const CString& caption, UINT type)
{
    // An installed dialog replaces the standard box and gives the answer; only the standard box
    // gets this window as its owner.
    if (const MessageDialog& dialog = TheMessageDialog())
        return dialog(text, caption, type);
    return ::MessageBox(GetSafeHwnd(), text, caption, type);
}

void CHtmlView::OnLinkClick(LPCTSTR /*href*/) {}

void CHtmlView::OnExternalCall(const CString& /*method*/) {}

void CHtmlView::OnFilePrint()
{
    WebPage* view = View();
    // A print command that comes while a job is running is ignored.
    if (view == nullptr || m_printing)
        return;
    // The document is named after the window the page shows in.
    CString title;
    (GetParent() != nullptr ? GetParent() : this)->GetWindowText(title);
    std::unique_ptr<QPrinter> printer = pxr9::gui::ChoosePrinter({this, title, pxr9::gui::PageOrientation::Portrait});
    // No printer was chosen, so nothing is printed and m_printing stays false.
    if (printer == nullptr)
        return;
    // Print's answer sets the flag, and the callback clears it at the end whether or not printing
    // succeeded.
    m_printing = view->Print(std::move(printer), [this](bool /*printed*/) { m_printing = false; });
}

void CHtmlView::ShowContextMenu(bool shown)
{
    // Remembered even without a view, so that CreateWidget can apply it.
    m_contextMenuShown = shown;
    if (WebPage* view = View())
        view->SetContextMenuShown(shown);
}

void CHtmlView::OnOpenLinkOutside(LPCTSTR lpszURL)
{
    pxr9::gui::OpenWebAddress(CString(lpszURL));
}
