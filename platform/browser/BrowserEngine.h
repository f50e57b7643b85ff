#pragma once
// The Qt WebEngine side of the browser windows: one private (off-the-record) profile for the
// process with the safety settings, and the page and view a browser window shows. UI thread only.

#include "platform/browser/NavigationPolicy.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

namespace pxr9::browser::detail {

// What a page tells its window. Each runs on the UI thread.
struct BrowserEvents
{
    // A navigation of the main frame that the page started; false cancels it.
    std::function<bool(const CString& url)> beforeNavigate;
    // The page at the address has finished loading.
    std::function<void(const CString& url)> documentComplete;
    // A link that leaves the page, already checked to be an http or https address.
    std::function<void(const CString& url)> openOutside;
    // A script's alert (MB_OK) or confirm (MB_OKCANCEL); answers IDOK or IDCANCEL. Unset: the
    // engine's own box.
    std::function<int(const CString& text, UINT type)> showMessage;
    // Set: the page's click sink is connected. A click of the user on a link (or on anything
    // inside one) is taken from the page, which then does not follow it, and its "href" attribute
    // as written handed here (not when empty).
    std::function<void(const CString& href)> linkClicked;
};

// The profile every embedded page uses: nothing on disk, plugins off, local content kept from the
// web and from other local files, no plain-http requests, downloads and permissions refused. It
// lives as long as the QApplication.
[[nodiscard]] QWebEngineProfile& SharedProfile();

class BrowserPage final : public QWebEnginePage
{
public:
    BrowserPage(BrowserEvents events, QObject* parent);

    // The program opens an address; the policy decided already.
    void LoadFromProgram(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    // Pages never ask the user for text.
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
    void ConnectClickSink();

    BrowserEvents m_events;
};

// The view of a browser window. It re-attaches the window's input handling to the inner widget
// the engine creates once a page shows, so the window sees (and may filter) the page's mouse and
// key events.
class BrowserView final : public QWebEngineView
{
public:
    BrowserView(BrowserEvents events, std::function<void()> innerWidgetAdded);

    [[nodiscard]] BrowserPage& Page() const { return *m_page; }

protected:
    void childEvent(QChildEvent* event) override;

private:
    BrowserPage* m_page;
    std::function<void()> m_innerWidgetAdded;
};

[[nodiscard]] CString ToCString(const QUrl& url);
// A file path or an address as the browser takes it.
[[nodiscard]] QUrl ToUrl(const CString& pathOrUrl);

} // namespace pxr9::browser::detail
