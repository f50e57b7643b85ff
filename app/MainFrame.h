#pragma once
// CMainFrame: the terminal's one top-level window. It has no system caption: its title bar
// (logo, menu bar, caption buttons) is its own. Below it lie the toolbar band, the main view's
// place and the status bar band. The application creates it hidden at start-up and shows it after
// a login.
//
// Besides being a window, the frame coordinates what runs while the user is logged in: the 500 ms
// flush of coalesced quote notifications (timer 208), the daily 04:05 quote reset (timer 206), the
// relogin path on a network break or a forced logout, the server speed test that chooses the
// market feed's servers (and retries every 20 s while a lost feed finds none), the tray icon, the
// menu commands (language, theme, bars, full screen, web pages, about, exit) and the ordered
// shutdown when it closes.
//
// The quote board, the chart pages and the page layouts live in the main view (CMainView), made
// after the first login in place of an empty slot; the frame routes commands to it first. The
// toolbar and the status bar are the frame's own bands. UI thread only.

#include "app/DrawBarFrame.h"
#include "app/EmptySlotWnd.h"
#include "app/FrameSpeedTest.h"
#include "app/HotKeyDispatch.h"
#include "app/QKStatusBar.h"
#include "app/QKToolBar.h"
#include "app/TitlBar.h"
#include "app/TrayIcon.h"
#include "workspace/DragWnd.h"
#include "workspace/MainView.h"
#include "workspace/MenuBarHost.h"
#include "workspace/MenuPositions.h"

#include "ui/PngMenu.h"

#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"

#include <functional>
#include <memory>

namespace pxr9::app {

// What the frame asks of the application object.
class IFrameHost
{
public:
    // The frame or the mini mode was shown after a login in this process (m_bMainShown).
    [[nodiscard]] virtual bool IsMainShown() const = 0;
    // A login completed (m_bLoginDone).
    [[nodiscard]] virtual bool IsLoginDone() const = 0;
    // The login step shows its window again with the text in its status line (a new login offered).
    virtual void ShowLoginWindow(const CString& statusText) = 0;
    // The login window comes back, restored, with an empty status line (the frame closed before a
    // login).
    virtual void RestoreLoginWindow() = 0;
    // The login window is only shown again, restored as it was left (the tray clicked before a
    // login): a login that is running goes on.
    virtual void RestoreLoginWindowAsLeft() = 0;
    [[nodiscard]] virtual bool IsLoginWindowVisible() const = 0;
    // The login windows are destroyed for good (the shutdown's last step before the frame goes).
    virtual void DestroyLoginWindows() = 0;
    // Ends the application's event loop once the frame is gone.
    virtual void QuitEventLoop() = 0;
    // The speed test found market servers: the login window connects the feed with them.
    virtual void ConnectMarketFeed() = 0;
    // The login window's connection states the speed test leads to: 0 a trade server was chosen,
    // 6 no market server, 13 the backup list had no trade server.
    virtual void SetLoginState(int state) = 0;
    // The session ends (ResetData): the login window's time-outs stop, so none of them touches a
    // later login.
    virtual void StopLoginTimers() = 0;
    // The session ends: the account's web session ends (its requests stop, its replies and the
    // uploads still due are dropped) and no web session is asked until the next login opens one.
    virtual void EndWebSession() = 0;
    // The session ends: nothing of the lost account is saved any more until the next login shows the
    // frame (the logged-in flag and the account-save flag clear).
    virtual void ClearLoggedIn() = 0;
    // The login window takes the focus when it is visible.
    virtual void FocusLoginWindow() = 0;
    // The quote board's column captions are read again in the interface language (a board made
    // after a language switch shows them in the new language too).
    virtual void ReloadQuoteCaptions() = 0;

protected:
    ~IFrameHost() = default;
};

class CMainFrame final : public CWnd, public pxr9::workspace::IMenuBarHost
{
public:
    static constexpr int kMinWidth = 1024;
    // The login window's text after the quote feed was lost ("the connection to the quote server
    // was lost").
    static constexpr UINT kTextNetBreak = 33725;
    static constexpr int kMinHeight = 580;
    static constexpr int kToolbarHeight = CQKToolBar::kHeight;
    static constexpr int kStatusBarHeight = CQKStatusBar::kHeight;

    explicit CMainFrame(IFrameHost& host);
    ~CMainFrame() override;

    // Creates the hidden frame with its bars, menu and tray icon; FALSE when a part fails.
    BOOL CreateFrame();

    // The relogin path: resets the session (saving it first), hides the frame and shows the login
    // window with the text.
    void ShowReLoginDlg(const CString& text);
    // Clears the session state after a failure or logout; a session whose frame was shown is saved
    // first (SaveSession).
    void ResetData();
    // Writes the session's latest page, page list and configuration into the open store, the logged
    // in account's; nothing before the frame was shown after a login.
    void SaveSession();
    // Writes everything the session holds (SaveSession, the watch list, the formulas) into the
    // account's store and files while everything stays in memory: the ends that may come without
    // the ordered shutdown (the desktop session's end, a lost display) ask for it.
    void SaveWholeSession();
    // The trading windows took the top of the screen: the message boxes and the pop-ups over the
    // frame that are not the trading side's own windows end or hide.
    void HideProcessPopups();
    // The session ends: the positions panel closes and every pop-up over the frame ends or hides.
    void ClosePopupsForRelogin();
    // The user's theme setting applied (after login and from the settings).
    void ApplyTheme();
    // The user's chart layout (one, two or four charts) applied to the main view's page.
    void ApplyChartMode();
    // The same now when the frame shows, else when it is next shown (an account switched from the
    // mini mode).
    void ApplyChartModeWhenShown();
    // Theme 0 dark, 1 light: colours, images and every band repainted; the menu bar takes the
    // theme's colours again (no skin).
    void SetTheme(int theme);
    // A skin command (33447 .. 33453): the menu bar takes that skin, its item is checked.
    void ApplySkinCommand(UINT command);
    // The skin command in use; 0 for the theme's own bar.
    [[nodiscard]] UINT GetSkinCommand() const { return m_nSkinCmd; }
    // 0 simplified Chinese, 1 traditional Chinese, 2 English; nothing for the language in use.
    void SwitchLanguage(int language);
    void ToggleFullScreen();
    void ToggleToolbar();
    void ToggleStatusBar();
    // Restores the frame from the tray (left click and the tray's restore item).
    void RestoreFromTray();
    // Exit command: closes without the tray rule and without the confirmation.
    void OnAppExit();
    // The tray menu's exit item: the menu goes, then the close runs as the exit command's.
    void ExitFromTray();
    // The tray menu as last built (empty before the first right click on the icon).
    [[nodiscard]] CPngMenu& TrayMenu() { return m_menuTray; }
    // The login window was closed: the program ends once the current message is handled.
    void RequestExit();
    // Sets m_bRestoreAllowed after a login (the application shows the frame).
    void AllowRestore() { m_bRestoreAllowed = 1; }

    [[nodiscard]] int GetTheme() const { return m_nTheme; }
    [[nodiscard]] int GetMenuLanguage() const { return m_nMenuLang; }
    [[nodiscard]] bool IsFullScreen() const { return m_bFullScreen != 0; }
    [[nodiscard]] bool IsToolbarVisible() const;
    [[nodiscard]] bool IsStatusBarVisible() const;
    // The current page shows a quote board in one of its panes.
    [[nodiscard]] bool PageHoldsQuoteBoard() const;
    [[nodiscard]] bool IsExitRequested() const { return m_bExitApp != 0; }
    [[nodiscard]] CMenu& MainMenu() { return m_mainMenu; }
    // The chart submenu of the menu bar: flag 1 inserts it (the analysis menu of the language, its
    // indicator popups built for the active chart page), flag 0 takes it out. Only with a main view.
    void SwitchChartMenu(int flag);
    // The menu bar follows the active pane: a chart page brings the chart submenu, any other pane
    // (or none) takes it away.
    void UpdateMenusForPane(IBusinessWnd* pane) override;
    void RebuildIndicatorMenus() override;
    void ReloadMenus() override;
    [[nodiscard]] bool IsDrawBarVisible() const override;
    void ShowDrawBar() override;
    void HideDrawBar();
    [[nodiscard]] CDrawBarFrame& DrawBar() { return m_wndDrawBar; }
    // The chart submenu while the menu bar holds it; null otherwise.
    [[nodiscard]] CMenu* ChartSubmenu();
    [[nodiscard]] const pxr9::workspace::MenuPositions& MenuBarPositions() const { return m_menuPositions; }
    [[nodiscard]] CTitlBar& TitleBar() { return m_titleBar; }
    // What fills the main view's panes (the quote board, the chart pages); before ShowMainView.
    void SetPaneContentMaker(pxr9::workspace::IPaneContentMaker* maker) { m_paneContentMaker = maker; }
    // Creates the main view in place of its empty slot once, and loads the user's page to show
    // (after each login).
    void ShowMainView();
    // Once the frame or the mini mode is shown after a login: a quote board in the active pane
    // selects its page again, the depth-report store's windows read the trade symbols again and the
    // quote store's windows request their quotes again.
    void AnnounceShownAfterLogin();
    // The positions panel's floating window (made with the main view).
    [[nodiscard]] CDragWnd& PanelFloatWindow() { return m_panelFloat; }
    // Every input message of the program passes here first: a press on the positions panel's
    // title strip drags the panel between its dock and its floating window.
    void HandlePanelDrag(const MSG& msg);
    // The main view; null before ShowMainView made it.
    [[nodiscard]] CMainView* MainView() const { return m_mainView.get(); }
    // Where the hot keys go: this frame, the main view and its active pane.
    [[nodiscard]] HotKeyTargets GetHotKeyTargets();
    [[nodiscard]] CTrayIcon& Tray() { return m_tray; }
    [[nodiscard]] CQKStatusBar& StatusBar() { return m_statusBar; }
    [[nodiscard]] CQKToolBar& Toolbar() { return m_toolbar; }
    // Opens the system settings and the hot-key dialog (menu commands and hot keys).
    void ShowSystemSettings();
    void ShowHotKeySettings();
    // Runs the formula manager in the mode of its mode text (0: the full manager), then lets the
    // chart menus be built again for the indicators it changed.
    void ShowFormulaManager(UINT modeText);
    // Opens the server speed test over the frame; the servers the user chose there take over the
    // market feed and the trade connection.
    void ShowServerSpeedTest();
    // The program's speed-test interface (may be null); before CreateFrame.
    void SetPingbench(IPingbench* pingbench) { m_speedTest.SetInterface(pingbench); }
    // Measures the trade servers (kind 0) or the market servers (kind 1) of the environment's lists,
    // or of a list the broker gave the login (list 1 the backup list, 0 the account's own list); the
    // result decides what the login window does next.
    void StartServerTest(int kind);
    void StartServerTestBackup(int kind, int list);
    [[nodiscard]] FrameSpeedTest& SpeedTest() { return m_speedTest; }
    // Which step of the shutdown ran, in order (for the run log and the tests).
    [[nodiscard]] const std::vector<CString>& ShutdownSteps() const { return m_shutdownSteps; }

    // The exit confirmation (CExitMarket); tests answer it instead. 1 leaves the terminal.
    void SetExitConfirmation(std::function<int(CWnd*)> confirm) { m_confirmExit = std::move(confirm); }
    // The full-screen hint (CFullScreenTishi when due); tests answer it instead. True enters.
    void SetFullScreenConfirmation(std::function<bool(CWnd*)> confirm) { m_confirmFullScreen = std::move(confirm); }
    // The full-screen command: the hint first when entering, then the switch.
    void OnFullScreenCommand();
    // The main view's floating toolbar when its window exists, else null.
    [[nodiscard]] CFloatingToolbar* FloatingToolbar() const;

    // While set, the tray icon does not restore the frame.
    int m_bTrayRestoreBlocked = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    // A popup of the menu bar opens: its items are enabled and checked by their update handlers.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The tray menu's items start 120 x 36 before the menu measures them.
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The main view sees every command first, as in a frame with its view.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Full-screen mode: the floating toolbar shows, centred on the frame, resting slid up.
    void ShowFloatingToolbar();
    void CenterFloatingToolbar();
    void MapCommands();
    void MapFormulaManagerCommands();
    bool BuildMainMenu();
    void UpdateMenuChecks();
    // The chart submenu's indicator popups and view combinations for the active chart page's mode
    // (flag 1: the main-chart indicators are greyed); nothing while the mode is the one built.
    void UpdateChartMenus(int flag);
    void BuildChartIndicatorMenus(CMenu& chartMenu, int chartMode);
    void InsertChartSubmenu(HMENU submenu, const CString& caption);
    void RemoveChartSubmenu();
    // The title bar shows the menu bar's items again.
    void RefreshMenuBar();
    void RelabelFrame();
    void RecalcLayout();
    // Keeps the network tip above the status bar near the bottom right corner.
    void PlaceNetTip();
    // The frame hides: the drawing-tool palettes of the main view's chart pages hide with it.
    void HideChartPalettes();
    // Creates the floating drawing-tool bar, hidden (a failure leaves the frame without it).
    void CreateToolDrawLine();
    void OnDataNotify(WPARAM kind, LPARAM lParam);
    void OnActivateInstance(WPARAM wParam);
    void NetBreakProcess(UINT textId);
    // The open-API result is in: the bank-binding prompt, once per login, for status 7.
    void OnBindBankReminder();
    void DailyQuoteReset();
    void OnPingbench(int kind);
    void RetryServerTest();
    void RestartQuoteFlush();
    void OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    // The tray menu of the configuration's environment: kept while the environment and the
    // language stay, built again when either changed.
    void BuildTrayMenu();
    void ShowTrayMenu();
    // The close with the tray rule on: the frame and the mini-mode window leave the screen, the
    // icon stays; the mini mode stays on so that the tray brings the mini-mode window back.
    void HideToTray();
    // Opens the configured page of the id (under the selected domain) in the desktop's browser.
    void OpenWebPage(int page);
    void ShowAbout();
    // The printer's paper for later prints; without a default printer the user is told so.
    void ShowPrintSetup();
    // Starts the desktop's calculator, or tells the user that none is installed.
    void StartCalculator();
    // The user guide beside the program in the desktop's viewer; a message when it is missing.
    void OpenHelpFile();
    // The shutdown sequence (the close after confirmation, the exit command, the stop signal).
    void Shutdown();
    void NoteShutdownStep(const wchar_t* step);

    IFrameHost& m_host;
    CTitlBar m_titleBar;
    CDrawBarFrame m_wndDrawBar;
    CQKToolBar m_toolbar;
    CEmptySlotWnd m_mainViewSlot{ShellColor::ViewBackground}; // shown until the main view's window exists
    CQKStatusBar m_statusBar;
    pxr9::workspace::IPaneContentMaker* m_paneContentMaker = nullptr;
    std::unique_ptr<CMainView> m_mainView;
    CDragWnd m_panelFloat;
    CString m_pageMenuSignature; // the page items the menu bar shows
    CMenu m_mainMenu;
    pxr9::workspace::MenuPositions m_menuPositions; // where the bar's popups stand
    int m_nMenusBuiltKind = -1;                     // the chart mode the chart submenu's popups were built for
    CTrayIcon m_tray;
    CPngMenu m_menuTray;
    int m_nTrayMenuEnvironment = -1; // the configuration's environment the tray menu was built for
    int m_nTrayMenuLanguage = -1;    // and the interface language
    FrameSpeedTest m_speedTest;
    std::function<int(CWnd*)> m_confirmExit;
    std::function<bool(CWnd*)> m_confirmFullScreen;
    std::vector<CString> m_shutdownSteps;

    int m_nTheme = 0;
    UINT m_nSkinCmd = 0;
    int m_nMenuLang = 0;
    int m_bExitApp = 0;
    int m_bFullScreen = 0;
    int m_bRestoreAllowed = 1;
    bool m_chartModePending = false; // ApplyChartMode waits for the next show
    // The show state of the last WM_SIZE (SIZE_RESTORED, SIZE_MINIMIZED or SIZE_MAXIMIZED).
    UINT m_nShownKind = SIZE_RESTORED;
    int m_nWatchdogTicks = 0;
    bool m_bShutDown = false;
    bool m_normalWasMaximized = false;
};

} // namespace pxr9::app
