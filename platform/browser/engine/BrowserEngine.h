#pragma once
// The Qt WebEngine side of the browser windows, built as the module the program loads when it
// shows its first web page: one private (off-the-record) profile for the process with the safety
// settings, and the page and view a browser window shows. UI thread only.

#include "platform/browser/WebEngineFront.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

namespace pxr9::browser::detail {

// The profile every embedded page uses: nothing on disk, plugins off, local content kept from the
// web and from other local files, no plain-http requests, downloads and permissions refused. It
// lives as long as the QApplication.
[[nodiscard]] QWebEngineProfile& SharedProfile();

class BrowserPage final : public QWebEnginePage
{
public:
    BrowserPage(const BrowserRules& rules, BrowserEvents events, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    // Pages never ask the user for text.
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
    void ConnectClickSink();

    const BrowserRules& m_rules;
    BrowserEvents m_events;
};

// The view of a browser window. It re-attaches the window's input handling to the inner widget
// the engine creates once a page shows, so the window sees (and may filter) the page's mouse and
// key events.
class BrowserView final : public QWebEngineView, public WebPage
{
public:
    BrowserView(const BrowserRules& rules, BrowserEvents events, std::function<void()> innerWidgetAdded);

    void Load(const QUrl& url) override { m_page->load(url); }
    [[nodiscard]] QUrl Url() const override { return m_page->url(); }
    void SetContextMenuShown(bool shown) override;

protected:
    void childEvent(QChildEvent* event) override;

private:
    BrowserPage* m_page;
    std::function<void()> m_innerWidgetAdded;
};

} // namespace pxr9::browser::detail
