#pragma once
// What the browser windows know of the web engine: the engine itself (Qt WebEngine and its ~90
// libraries) lives in a module of its own, loaded beside the program when the first web view is
// made (EngineModule.h), so a program that shows no web page never maps it. This header names only
// what crosses between the program and that module. UI thread only.

#include "platform/browser/NavigationPolicy.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace pxr9::browser::detail {

// What a page tells its window. Each runs on the UI thread.
struct BrowserEvents
{
    // A navigation of the main frame that the page started; false cancels it.
    std::function<bool(const CString& url)> beforeNavigate;
    // A page has started loading, and has stopped (loaded, failed or stopped).
    std::function<void()> loadStarted;
    std::function<void()> loadEnded;
    // The page at the address has finished loading.
    std::function<void(const CString& url)> documentComplete;
    // The main frame's page at the address could not be loaded: the engine's error code (a network
    // error, negative; ERR_CERT_* for a refused certificate), its text, and whether a certificate
    // was refused. Not for a load stopped by another.
    std::function<void(const CString& url, int error, const CString& text, bool certificate)> loadFailed;
    // A link that leaves the page, already checked to be an http or https address.
    std::function<void(const CString& url)> openOutside;
    // A script's alert (MB_OK) or confirm (MB_OKCANCEL); answers IDOK or IDCANCEL. Unset: the
    // engine's own box.
    std::function<int(const CString& text, UINT type)> showMessage;
    // Set: the page's click sink is connected. A click of the user on a link (or on anything
    // inside one) is taken from the page, which then does not follow it, and its "href" attribute
    // as written handed here (not when empty).
    std::function<void(const CString& href)> linkClicked;
    // Set with linkClicked: the page's scripts may call the window's published methods,
    // window.external.GetMoreNews() and window.external.ClickItem(item); each call is handed here
    // by its name.
    std::function<void(const CString& method)> externalCalled;
    // The page's script asked to print it (window.print()).
    std::function<void()> printRequested;
};

// The program's rules the engine applies to every page; the program hands them over once, when
// it loads the module, so the module keeps no copy of the program's settings.
struct BrowserRules
{
    std::function<NavigationVerdict(const NavigationRequest& request)> decideNavigation;
    // True when a certificate chain (DER, the host's own first) the engine does not trust is
    // trusted by the program for the host.
    std::function<bool(const std::vector<std::string>& derChain, const std::string& host)> trustsChain;
};

// Whether a page the program opens keeps a place in the view's history.
enum class PageHistory
{
    Entry,
    // Once the page has loaded the view's history holds it alone: there is no page to go back to.
    NoEntry,
};

// The page side of a view the engine made; the view's widget is one too.
class WebPage
{
public:
    // The end of a print: true when the page was printed.
    using PrintDone = std::function<void(bool printed)>;

    virtual ~WebPage() = default;
    // The program opens an address; the policy decided already.
    virtual void Load(const QUrl& url, PageHistory history) = 0;
    // Prints the page shown on the printer, which the view keeps until `done` (a PDF file printer
    // gets the page's own text and pictures, any other the page's images). False, and `done` is not
    // called, while an earlier print runs.
    virtual bool Print(std::unique_ptr<QPrinter> printer, PrintDone done) = 0;
    // The address shown (or being opened); empty before the first load.
    [[nodiscard]] virtual QUrl Url() const = 0;
    // Runs the program's script in the page shown, which it may change in place.
    virtual void RunScript(const QString& source) = 0;
    // The engine's own context menu, or none.
    virtual void SetContextMenuShown(bool shown) = 0;
};

// The engine a loaded module offers.
class WebEngine
{
public:
    virtual ~WebEngine() = default;
    // A view (a widget that is also a WebPage) reporting to `events`. `innerWidgetAdded` runs each
    // time the engine gives the view a new inner widget, so the window can watch its input.
    [[nodiscard]] virtual std::unique_ptr<QWidget> CreateView(BrowserEvents events,
                                                              std::function<void()> innerWidgetAdded) = 0;
};

// The module's file, beside the program, and the one function it exports:
//   extern "C" pxr9::browser::detail::WebEngine* pxr9_web_engine(const BrowserRules* rules);
// which answers the module's engine (it lives as long as the process), taking a copy of the rules.
inline constexpr const char* kEngineModuleFile = "libpxr9_browser_engine.so";
inline constexpr const char* kEngineEntryName = "pxr9_web_engine";
using EngineEntry = WebEngine* (*)(const BrowserRules* rules);

[[nodiscard]] CString ToCString(const QUrl& url);
// A file path or an address as the browser takes it.
[[nodiscard]] QUrl ToUrl(const CString& pathOrUrl);

} // namespace pxr9::browser::detail
