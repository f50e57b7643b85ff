#pragma once
// CHarbellaApp: the terminal process's life. InitInstance prepares the process (logs, single
// instance, configuration and service singletons in a fixed order, crash handler), creates the
// hidden main frame and shows the login window (filled from a login link when one was given); ShowMainFrameAfterLogin
// shows the frame once a login completed; ExitInstance, after the frame's ordered shutdown, reports the quit event and
// releases the singletons in order. UI thread only.

#include "app/AppUpdateHost.h"
#include "app/DlgDefaultSettingFirst.h"
#include "app/HotKeyDispatch.h"
#include "app/MainFrame.h"
#include "app/ShellNeighbours.h"
#include "app/SingleInstance.h"
#include "app/LoginRealDemoLogic.h"
#include "app/QuoteTablesLink.h"

#include "foundation/AppStateLink.h"
#include "login/WebSessionLink.h"
#include "login/windows/LoginWindowHost.h"
#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"
#include "trading/session/PushNoticeSink.h"
#include "trading/session/SetWebProxy.h"
#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::app {

class SessionEndSave;
class SignalWatcher;

class CHarbellaApp final : public IFrameHost,
                           public pxr9::login::windows::ILoginWindowHost,
                           public pxr9::foundation::IAppStateLink
{
public:
    // The command-line arguments without the program name (UTF-8).
    explicit CHarbellaApp(std::vector<std::string> arguments);
    ~CHarbellaApp();
    CHarbellaApp(const CHarbellaApp&) = delete;
    CHarbellaApp& operator=(const CHarbellaApp&) = delete;

    // What fills the main view's panes (the program's quote board and chart pages); before
    // InitInstance. The maker must outlive the application object.
    void SetPaneContentMaker(pxr9::workspace::IPaneContentMaker* maker) { m_paneContentMaker = maker; }
    // Where the trading session reports position and order lines (the chart pages); before
    // InitInstance. The trading session needs it, as the four trade windows below.
    void SetTradeLines(pxr9::trading::ITradeLines* lines) { m_tradeLines = lines; }
    // The trade windows the trading dialog hosts (the positions panel).
    void SetTradeWindows(pxr9::trading::session::IEmbeddedTradeWindows* windows) { m_tradeWindows = windows; }
    // The order windows the trading session answers and refreshes (the order dialog and its peers).
    void SetOrderWindows(pxr9::trading::IOrderWindows* windows) { m_orderWindows = windows; }
    // The positions panel the trading session fills (positions, orders, deals, account).
    void SetPositionsPanel(pxr9::trading::IPositionsPanel* panel) { m_positionsPanel = panel; }
    // Where the trading session reports its trade events (the trade message centre).
    void SetTradeMessages(pxr9::trading::ITradeMessageSink* messages) { m_tradeMessages = messages; }
    // The quote board's field and column tables: filled at start, their captions read again at
    // each login, released at exit; the configuration restores their column lists after each
    // login and saves them with the user's settings. Before InitInstance. Null: no quote tables.
    void SetQuoteTables(IQuoteTablesLink* tables) { m_quoteTables = tables; }
    // The web pages the trading dialog opens (the message centre and the latest notices); null: the
    // desktop pages only.
    void SetWebPages(pxr9::trading::session::IWebPages* pages) { m_webPages = pages; }
    // Where the trading dialog's pushed notices and live schedule go (must outlive the app).
    void SetPushNotices(pxr9::trading::session::IPushNoticeSink* push) { m_pushNotices = push; }
    // The web session the domain service's window serves and each login opens (the watch-list
    // sync); before InitInstance. Null: no web session.
    void SetWebSession(pxr9::login::IWebSession* session)
    {
        m_webSession = session;
        m_neighbours.SetWebSession(session);
    }
    // The watcher that reads the stop signals once the frame exists (must outlive the app); before
    // InitInstance. Null: the stop signals are not read.
    void SetSignalWatcher(SignalWatcher* watcher) { m_signalWatcher = watcher; }
    // False ends the process before the event loop (a second start, a failed creation).
    bool InitInstance();
    // Returns the process's exit code.
    int ExitInstance();

    // ILoginWindowHost
    [[nodiscard]] HWND MainFrameWindow() const override;
    [[nodiscard]] bool IsMainFrameVisible() const override;
    void ResetData() override;
    bool ShowMainFrameAfterLogin() override;
    void ReportNetBreak(UINT textId) override;
    void RequestClose() override;
    int AskWithButtons(const CString& text, const CString& caption, const CString& first,
                       const CString& second) override;
    bool RunFirstRunSettings() override;
    void UpdateTimeZone() override;
    [[nodiscard]] pxr9::trading::session::SessionNeighbours TradeNeighbours() const override;
    void StartServerTest(HWND loginWindow, int retry) override;
    void StartServerTestBackup(int list) override;
    [[nodiscard]] std::vector<pxr9::login::windows::MarketServerResult> ServerTestResults() const override;
    void NoteFeedHosts(const FeedServerList& servers) override;
    bool ShowDisclaimer(std::function<void()> accepted) override;

    // IFrameHost
    [[nodiscard]] bool IsMainShown() const override { return m_bMainShown != 0; }
    [[nodiscard]] bool IsLoginDone() const override { return m_bLoginDone != 0; }
    void ShowLoginWindow(const CString& statusText) override;
    void RestoreLoginWindow() override;
    void RestoreLoginWindowAsLeft() override;
    [[nodiscard]] bool IsLoginWindowVisible() const override;
    void DestroyLoginWindows() override;
    void QuitEventLoop() override;
    void ConnectMarketFeed() override;
    void SetLoginState(int state) override;
    void StopLoginTimers() override;
    void EndWebSession() override;
    void ClearLoggedIn() override;
    void FocusLoginWindow() override;
    void ReloadQuoteCaptions() override;

    // Reads the server lists, the remembered accounts and the user's interface settings, and hands
    // the wheel mode to the paged grids.
    static void LoadConfiguration();
    // Sets the user's interface language, then reads that language's trading-time tables.
    static void LoadLanguage();

    // IAppStateLink: the configuration saves the user's records only after a shown main window.
    [[nodiscard]] bool IsLoggedIn() const override { return m_bMainShown != 0; }

    [[nodiscard]] CMainFrame* GetMainFrame() const { return m_frame.get(); }
    [[nodiscard]] const CString& GetAppDir() const { return m_strAppDir; }

    int m_bMainShown = 0;
    int m_bLoginDone = 0;
    int m_bStarted = 0;

private:
    void PrepareMarketAndFormulas();
    // Shows the login window for the first time, filled from a login link when one was given.
    void ShowFirstLogin();
    // The login window shown again: its usual state, the status line given, then shown.
    void BringLoginWindowBack(const CString& statusText, int colourKind, int showCommand);
    void OnSecondStart(const std::vector<std::string>& arguments);
    // The WM_COPYDATA command of another program to the trading dialog.
    void SendTradeCommand(DWORD_PTR command);
    // The domain service's update window: the version check and the domain list runs.
    void StartDomainService();
    // SIGTERM, SIGINT and SIGHUP from now on ask the frame to shut down.
    void WatchStopSignals();

    std::vector<std::string> m_arguments;
    bool m_bFirstInstance = false;
    CString m_strAppDir;
    // One terminal per user and brand; made when the program folder is known.
    std::unique_ptr<SingleInstance> m_singleInstance;
    ShellNeighbours m_neighbours;
    pxr9::workspace::IPaneContentMaker* m_paneContentMaker = nullptr;
    // The speed-test interface the frame measures servers with (g_pPingbench); outlives the frame.
    PingbenchHandle m_pingbench;
    std::unique_ptr<CMainFrame> m_frame;
    // Saves the frame's session at the ends without the ordered shutdown; goes before the frame.
    std::unique_ptr<SessionEndSave> m_sessionEndSave;
    // The real/demo switch served by the login logic; outlives the login window and the dialog.
    CLoginRealDemoLogic m_realDemo;
    // The proxy the gateway connects through (the trading login popup's proxy settings).
    pxr9::trading::session::SetWebProxySettings m_proxySettings;
    CHotKeyFilter m_hotKeys{[this] { return m_frame != nullptr ? m_frame->GetHotKeyTargets() : HotKeyTargets{}; }};
    FirstRunSettings m_firstRunSettings;
    std::function<void()> m_disclaimerAccepted; // the login's step after the disclaimer was agreed
    pxr9::trading::ITradeLines* m_tradeLines = nullptr;
    pxr9::trading::session::IEmbeddedTradeWindows* m_tradeWindows = nullptr;
    pxr9::trading::IOrderWindows* m_orderWindows = nullptr;
    pxr9::trading::IPositionsPanel* m_positionsPanel = nullptr;
    pxr9::trading::ITradeMessageSink* m_tradeMessages = nullptr;
    IQuoteTablesLink* m_quoteTables = nullptr;
    pxr9::trading::session::IWebPages* m_webPages = nullptr;
    pxr9::trading::session::IPushNoticeSink* m_pushNotices = nullptr;
    pxr9::login::IWebSession* m_webSession = nullptr;
    SignalWatcher* m_signalWatcher = nullptr;
    // Before the frame they refer to goes (members end in reverse order).
    std::unique_ptr<AppUpdateHost> m_updateHost;
    std::unique_ptr<pxr9::login::CDlgDomainUpdateMgr> m_updateWindow;
};

} // namespace pxr9::app
