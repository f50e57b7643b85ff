#include "platform/browser/HtmlView.h"

#include "platform/browser/BrowserEngine.h"
#include "platform/browser/NavigationPolicy.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Surface.h"

#include <QWebEngineSettings>

using pxr9::browser::detail::BrowserView;

BOOL CHtmlView::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CHtmlView::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    pxr9::browser::detail::BrowserEvents events;
    events.beforeNavigate = [this](const CString& url) {
        BOOL cancel = FALSE;
        OnBeforeNavigate2(url, 0, nullptr, &cancel);
        return cancel == FALSE;
    };
    events.documentComplete = [this](const CString& url) {
        m_busy = false;
        OnDocumentComplete(url);
    };
    events.openOutside = [this](const CString& url) { OnOpenLinkOutside(url); };
    events.showMessage = [this](const CString& text, UINT type) { return OnShowMessage(text, type); };
    if (m_clickSink)
        events.linkClicked = [this](const CString& href) { OnLinkClick(href); };
    auto view = std::make_unique<BrowserView>(std::move(events), [this] {
        if (pxr9::gui::detail::Surface* surface = pxr9::gui::detail::SurfaceOf(*this)) {
            surface->WatchControlEvents(*surface->Widget());
        }
    });
    view->setContextMenuPolicy(m_contextMenuShown ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    QObject::connect(&view->Page(), &QWebEnginePage::loadStarted, view.get(), [this] { m_busy = true; });
    QObject::connect(&view->Page(), &QWebEnginePage::loadFinished, view.get(), [this] { m_busy = false; });
    return view;
}

BrowserView* CHtmlView::View() const
{
    return dynamic_cast<BrowserView*>(GetWidget());
}

BOOL CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD /*dwFlags*/, LPCTSTR lpszTargetFrameName)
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
    if (BrowserView* view = View()) {
        m_busy = true;
        view->Page().LoadFromProgram(url);
    }
    return TRUE;
}

CString CHtmlView::GetLocationURL() const
{
    const BrowserView* view = View();
    return view != nullptr ? pxr9::browser::detail::ToCString(view->Page().url()) : CString();
}

void CHtmlView::OnBeforeNavigate2(LPCTSTR /*lpszURL*/, DWORD /*nFlags*/, LPCTSTR /*lpszTargetFrameName*/,
                                  BOOL* /*pbCancel*/)
{
}

void CHtmlView::OnDocumentComplete(LPCTSTR /*lpszURL*/) {}

int CHtmlView::OnShowMessage(const CString& text, UINT type)
{
    return ::MessageBox(GetSafeHwnd(), text, L"", type);
}

void CHtmlView::OnLinkClick(LPCTSTR /*href*/) {}

void CHtmlView::ShowContextMenu(bool shown)
{
    m_contextMenuShown = shown;
    if (BrowserView* view = View())
        view->setContextMenuPolicy(shown ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void CHtmlView::OnOpenLinkOutside(LPCTSTR lpszURL)
{
    pxr9::gui::OpenWebAddress(CString(lpszURL));
}
