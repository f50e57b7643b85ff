#pragma once
// The Qt WebEngine side of the browser windows, built as the module the program loads when it
// shows its first web page: one private (off-the-record) profile for the process with the safety
// settings, and the page and view a browser window shows. UI thread only.

#include "platform/browser/WebEngineFront.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>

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

    // Opens the address; with NoEntry, each load that ends from then on (until the next Open) leaves
    // the history holding its page alone.
    void Open(const QUrl& url, PageHistory history);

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
    bool m_noHistory = false;
};

// The view of a browser window. It re-attaches the window's input handling to the inner widget
// the engine creates once a page shows, so the window sees (and may filter) the page's mouse and
// key events.
class BrowserView final : public QWebEngineView, public WebPage
{
public:
    BrowserView(const BrowserRules& rules, BrowserEvents events, std::function<void()> innerWidgetAdded);

    void Load(const QUrl& url, PageHistory history) override { m_page->Open(url, history); }
    [[nodiscard]] QUrl Url() const override { return m_page->url(); }
    void RunScript(const QString& source) override;
    void SetContextMenuShown(bool shown) override;
    bool Print(std::unique_ptr<QPrinter> printer, PrintDone done) override;

protected:
    void childEvent(QChildEvent* event) override;

private:
    void EndPrint(bool printed);

    BrowserPage* m_page;
    std::function<void()> m_innerWidgetAdded;
    // The printer of the print that runs, and what hears its end.
    std::unique_ptr<QPrinter> m_printer;
    PrintDone m_printDone;
};

} // namespace pxr9::browser::detail
