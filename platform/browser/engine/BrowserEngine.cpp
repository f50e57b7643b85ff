#include "platform/browser/engine/BrowserEngine.h"

#include "platform/browser/engine/DocEvtHandler.h"
#include "platform/gui/DialogTypes.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace pxr9::browser::detail {
namespace {

// The network error of a load that another load (or a stop) ended: no failure of the page.
constexpr int kLoadAborted = -3;

// Refuses, for every request of every page (sub-resources and scripts' requests included), plain
// http and ws, web requests of local pages and local files asked for by web pages. A navigation of
// the main frame away from a local page (the program opening a web page over its busy page) is no
// request of that page: the navigation rules decide it (acceptNavigationRequest).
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
        const bool fileFromWeb = scheme == QLatin1String("file") && !firstParty.isEmpty() && !localPage;
        const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        info.block(plain || (remote && localPage && !mainFrame) || fileFromWeb);
    }
};

void ApplySafetySettings(QWebEngineSettings& settings)
{
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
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

NavigationOrigin OriginOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeReload:
        return NavigationOrigin::Program;
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationOrigin::LinkClick;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationOrigin::Redirect;
    default:
        return NavigationOrigin::Page;
    }
}

// The click sink's side in the page. It runs in a world of its own, which the page's scripts cannot
// reach (nor the channel it talks through); the document and its events are shared. Only clicks of
// the user count (a script's synthetic click is left alone), so no page can hand the sink an
// address of its choosing without the user.
constexpr const char* kClickSinkScript = R"JS(
(function () {
    var sink = null;
    var waiting = [];
    var waitingCalls = [];
    new QWebChannel(qt.webChannelTransport, function (channel) {
        sink = channel.objects.clickSink;
        waiting.forEach(function (href) { sink.onClick(href); });
        waiting = [];
        waitingCalls.forEach(function (method) { sink.onExternal(method); });
        waitingCalls = [];
    });
    document.addEventListener('click', function (event) {
        if (!event.isTrusted)
            return;
        for (var node = event.target; node; node = node.parentNode) {
            if (node.tagName === 'a' || node.tagName === 'A') {
                event.preventDefault();
                var href = node.getAttribute('href') || '';
                if (href === '')
                    return;
                if (sink)
                    sink.onClick(href);
                else
                    waiting.push(href);
                return;
            }
        }
    }, true);
    // The window's published methods, called by the page's own scripts (below).
    ['GetMoreNews', 'ClickItem'].forEach(function (method) {
        document.addEventListener('pxr9-external-' + method, function () {
            if (sink)
                sink.onExternal(method);
            else
                waitingCalls.push(method);
        });
    });
})();
)JS";

// The methods the window publishes to the page's own scripts (window.external): each only tells the
// click sink's world, through an event on the shared document, that it was called.
constexpr const char* kExternalScript = R"JS(
(function () {
    function publish(method) {
        return function () { document.dispatchEvent(new Event('pxr9-external-' + method)); };
    }
    Object.defineProperty(window, 'external', {
        value: { GetMoreNews: publish('GetMoreNews'), ClickItem: publish('ClickItem') },
        configurable: true
    });
})();
)JS";

QString ClickSinkSource()
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channelScript.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(channelScript.readAll()) + QString::fromUtf8(kClickSinkScript);
}

// A certificate the engine does not trust: accepted only when the program trusts its chain for the
// page's host.
void AnswerCertificateError(const BrowserRules& rules, QWebEngineCertificateError error)
{
    std::vector<std::string> chain;
    for (const QSslCertificate& certificate : error.certificateChain()) {
        const QByteArray der = certificate.toDer();
        chain.emplace_back(der.constData(), static_cast<std::size_t>(der.size()));
    }
    if (rules.trustsChain && rules.trustsChain(chain, error.url().host().toStdString()))
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

// The module's one engine: it makes the browser windows' views under the program's rules.
class ModuleEngine final : public WebEngine
{
public:
    explicit ModuleEngine(BrowserRules rules) : m_rules(std::move(rules)) {}

    std::unique_ptr<QWidget> CreateView(BrowserEvents events, std::function<void()> innerWidgetAdded) override
    {
        return std::make_unique<BrowserView>(m_rules, std::move(events), std::move(innerWidgetAdded));
    }

private:
    BrowserRules m_rules;
};

} // namespace

QWebEngineProfile& SharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (profile.isNull()) {
        profile = new QWebEngineProfile(qApp); // no storage name: off the record
        // The program's pages are opened without reading or writing a cache (the embedded views'
        // pages are the broker's live pages and sign-on pages); the engine offers no such choice
        // per load.
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setUrlRequestInterceptor(new RequestGuard(profile));
        ApplySafetySettings(*profile->settings());
        // A download never starts: an item not accepted is cancelled.
    }
    return *profile;
}

BrowserPage::BrowserPage(const BrowserRules& rules, BrowserEvents events, QObject* parent)
    : QWebEnginePage(&SharedProfile(), parent), m_rules(rules), m_events(std::move(events))
{
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError& error) { AnswerCertificateError(m_rules, error); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        if (m_events.loadStarted)
            m_events.loadStarted();
    });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !m_events.loadFailed ||
            info.errorCode() == kLoadAborted)
            return;
        m_events.loadFailed(ToCString(info.url()), info.errorCode(), CString(info.errorString().toStdWString().c_str()),
                            info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain);
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_noHistory)
            history()->clear(); // the page shown stays
        if (m_events.loadEnded)
            m_events.loadEnded();
        if (ok && m_events.documentComplete) {
            m_events.documentComplete(ToCString(url()));
        }
    });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        if (m_events.printRequested)
            m_events.printRequested();
    });
    if (m_events.linkClicked)
        ConnectClickSink();
}

void BrowserPage::Open(const QUrl& url, PageHistory history)
{
    m_noHistory = history == PageHistory::NoEntry;
    load(url);
}

void BrowserPage::ConnectClickSink()
{
    const QString source = ClickSinkSource();
    if (source.isEmpty())
        return; // without the channel's script the page works, its clicks are not reported
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("clickSink"),
                            new SDocEvtHandler(m_events.linkClicked, m_events.externalCalled, channel));
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("click-sink"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
    if (!m_events.externalCalled)
        return;
    QWebEngineScript external;
    external.setName(QStringLiteral("external-methods"));
    external.setSourceCode(QString::fromUtf8(kExternalScript));
    external.setInjectionPoint(QWebEngineScript::DocumentCreation);
    external.setWorldId(QWebEngineScript::MainWorld);
    external.setRunsOnSubFrames(false);
    scripts().insert(external);
}

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    if (!m_events.showMessage) {
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
        return;
    }
    m_events.showMessage(CString(msg.toStdWString().c_str()), MB_OK);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    if (!m_events.showMessage)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    return m_events.showMessage(CString(msg.toStdWString().c_str()), MB_OKCANCEL) == IDOK;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    NavigationRequest request;
    request.target = ToCString(url);
    request.current = ToCString(this->url());
    request.origin = OriginOf(type);
    if (request.origin != NavigationOrigin::Program && isMainFrame && m_events.beforeNavigate &&
        !m_events.beforeNavigate(request.target)) {
        return false;
    }
    switch (m_rules.decideNavigation(request)) {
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
    return false;
}

void BrowserPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    NavigationRequest navigation;
    navigation.target = ToCString(request.requestedUrl());
    navigation.current = ToCString(url());
    navigation.origin = NavigationOrigin::NewWindow;
    navigation.userInitiated = request.isUserInitiated();
    if (m_rules.decideNavigation(navigation) == NavigationVerdict::OpenOutside && m_events.openOutside) {
        m_events.openOutside(navigation.target);
    }
    // No window is made for the request (it is never opened in a page), so the engine drops it.
}

BrowserView::BrowserView(const BrowserRules& rules, BrowserEvents events, std::function<void()> innerWidgetAdded)
    : m_page(new BrowserPage(rules, std::move(events), this)), m_innerWidgetAdded(std::move(innerWidgetAdded))
{
    setPage(m_page);
    connect(this, &QWebEngineView::printFinished, this, [this](bool printed) { EndPrint(printed); });
    connect(this, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString& /*file*/, bool printed) { EndPrint(printed); });
}

bool BrowserView::Print(std::unique_ptr<QPrinter> printer, PrintDone done)
{
    if (m_printer != nullptr)
        return false;
    m_printer = std::move(printer);
    m_printDone = std::move(done);
    // A PDF file gets the engine's own PDF of the page, with its text; a printer gets its pages as
    // pictures.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        printToPdf(m_printer->outputFileName(), m_printer->pageLayout(), m_printer->pageRanges());
    else
        print(m_printer.get());
    return true;
}

void BrowserView::EndPrint(bool printed)
{
    const std::unique_ptr<QPrinter> printer = std::move(m_printer);
    const PrintDone done = std::move(m_printDone);
    m_printDone = nullptr;
    if (done)
        done(printed);
}

void BrowserView::RunScript(const QString& source)
{
    // In the program's own world: the page's scripts neither see it nor can stand in its way; the
    // document it changes is the page's.
    m_page->runJavaScript(source, QWebEngineScript::ApplicationWorld);
}

void BrowserView::SetContextMenuShown(bool shown)
{
    setContextMenuPolicy(shown ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void BrowserView::childEvent(QChildEvent* event)
{
    QWebEngineView::childEvent(event);
    if (event->type() == QEvent::ChildPolished && m_innerWidgetAdded) {
        m_innerWidgetAdded();
    }
}

} // namespace pxr9::browser::detail

extern "C" __attribute__((visibility("default"))) pxr9::browser::detail::WebEngine*
pxr9_web_engine(const pxr9::browser::detail::BrowserRules* rules)
{
    static pxr9::browser::detail::ModuleEngine engine(*rules);
    return &engine;
}
