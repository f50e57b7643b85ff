/*
 * Builds the Qt WebEngine objects behind an embedded page and filters what they may load.
 * BrowserView creates its BrowserPage on SharedProfile, so one set of settings and one request
 * interceptor apply to these pages. A navigation passes acceptNavigationRequest, which may ask the
 * window first and then follows DecideNavigation; the requests it leads to are checked again by
 * RequestGuard. Results go back to the window through the BrowserEvents callbacks, which are
 * tested before use because they may be unset.
 */
#include "platform/browser/BrowserEngine.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace pxr9::browser::detail {
namespace {

// Refuses, for every request of every page (sub-resources and scripts' requests included), plain
// http and ws, web requests of local pages and local files asked for by web pages.
class RequestGuard final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        const QString firstParty = info.firstPartyUrl().scheme().toLower();
        const bool plain = scheme == QLatin1String("http") || scheme == QLatin1String("ws");
        const bool remote = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
        const bool localPage = firstParty == QLatin1String("file");
        // An empty first party does not count as a web page, so such a file request passes. A file
        // request made by an https page is blocked, the same request made by a file page is not.
        const bool fileFromWeb = scheme == QLatin1String("file") && !firstParty.isEmpty() && !localPage;
        // An https image in a local page is blocked because remote and localPage both hold; in an
        // https page it passes. Schemes that none of the tests name, such as data, pass too.
        info.block(plain || (remote && localPage) || fileFromWeb);
    }
};

void ApplySafetySettings(QWebEngineSettings& settings)
{
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // RequestGuard lets a local page request other local files, so this setting is what keeps them
    // apart.
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings.setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings.setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings.setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
}

// A load started by the program arrives as a typed navigation. Types not named here, such as form
// submissions, redirects and back or forward, fall to Page, so an unknown type never gets the
// program's treatment.
NavigationOrigin OriginOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeReload:
        return NavigationOrigin::Program;
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationOrigin::LinkClick;
    default:
        return NavigationOrigin::Page;
    }
}

} // namespace

QWebEngineProfile& SharedProfile()
{
    // The application owns the profile and deletes it; the QPointer then turns null, so a call
    // under a later QApplication makes a fresh profile instead of using a dangling pointer.
    static QPointer<QWebEngineProfile> profile;
    if (profile.isNull()) {
        profile = new QWebEngineProfile(qApp); // no storage name: off the record
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setUrlRequestInterceptor(new RequestGuard(profile));
        ApplySafetySettings(*profile->settings());
        // A download never starts: an item not accepted is cancelled.
    }
    return *profile;
}

CString ToCString(const QUrl& url)
{
    return CString(url.toString().toStdWString().c_str());
}

// A leading slash marks a file path: "/tmp/help.html" becomes a file URL, and a "#" in it stays
// part of the name instead of starting a fragment. Other text is parsed as an address.
QUrl ToUrl(const CString& pathOrUrl)
{
    const QString text = QString::fromWCharArray(pathOrUrl.GetString(), pathOrUrl.GetLength());
    if (text.startsWith(QLatin1Char('/'))) {
        return QUrl::fromLocalFile(text);
    }
    return QUrl(text);
}

BrowserPage::BrowserPage(BrowserEvents events, QObject* parent)
    : QWebEnginePage(&SharedProfile(), parent), m_events(std::move(events))
{
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // A failed load is not reported through documentComplete.
        if (ok && m_events.documentComplete) {
            m_events.documentComplete(ToCString(url()));
        }
    });
}

// The load still passes through acceptNavigationRequest, with the origin Program.
void BrowserPage::LoadFromProgram(const QUrl& url)
{
    load(url);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    NavigationRequest request;
    request.target = ToCString(url);
    request.current = ToCString(this->url());
    request.origin = OriginOf(type);
    // Only main-frame navigations that the program did not start are put to the window, and its
    // refusal ends the matter before the policy is asked. Navigations of subframes skip the window
    // but not the policy below.
    if (request.origin != NavigationOrigin::Program && isMainFrame && m_events.beforeNavigate &&
        !m_events.beforeNavigate(request.target)) {
        return false;
    }
    switch (DecideNavigation(request)) {
    case NavigationVerdict::Load:
        return true;
    case NavigationVerdict::OpenOutside:
        if (m_events.openOutside) {
            m_events.openOutside(request.target);
        }
        return false;
    case NavigationVerdict::Refuse:
        return false;
    }
    // Reached only for a verdict outside the enumeration; it refuses.
    return false;
}

void BrowserPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    NavigationRequest navigation;
    navigation.target = ToCString(request.requestedUrl());
    navigation.current = ToCString(url());
    navigation.origin = NavigationOrigin::NewWindow;
    navigation.userInitiated = request.isUserInitiated();
    // Only OpenOutside has an effect here; with the other verdicts the request is simply dropped.
    if (DecideNavigation(navigation) == NavigationVerdict::OpenOutside && m_events.openOutside) {
        m_events.openOutside(navigation.target);
    }
    // No window is made for the request (it is never opened in a page), so the engine drops it.
}

// The page is a child of the view, which deletes it, so m_page stays a plain pointer.
BrowserView::BrowserView(BrowserEvents events, std::function<void()> innerWidgetAdded)
    : m_page(new BrowserPage(std::move(events), this)), m_innerWidgetAdded(std::move(innerWidgetAdded))
{
    setPage(m_page);
}

void BrowserView::childEvent(QChildEvent* event)
{
    QWebEngineView::childEvent(event);
    // A child is polished only after it is fully constructed, unlike when it is added, so the
    // callback can work with the finished widget.
    if (event->type() == QEvent::ChildPolished && m_innerWidgetAdded) {
        m_innerWidgetAdded();
    }
}

} // namespace pxr9::browser::detail
