#pragma once
// What the trading session asks of the application shell: the relogin offer, the message dialog,
// the status bar and the trade pane frame. The shell plugs its implementation in. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/TradeMsgInfo.h"

namespace pxr9::trading::session {

class IShellLink
{
public:
    // Clears the data state's connection flag and offers a new login with the text.
    virtual void RequestReLogin(const CString& text) = 0;
    // The terminal's modal message dialog (no flags, no parent); 1 when confirmed.
    virtual int ShowMessageDlg(const CString& text) = 0;
    // The same with OK and Cancel buttons: 1 when the user chose OK.
    virtual int AskMessageDlg(const CString& text) = 0;
    // The message dialog with a caption and the message-box flags; 1 when the user confirms.
    virtual int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags) = 0;
    // WM_TRADEWND_SHOW to the main frame's trade pane (1 float the panel, 2 dock it, 3 close or
    // re-attach it); nothing without a main frame.
    virtual void ShowTradePane(int command, HWND panel) = 0;

    // The status bar: a new login empties its two trade texts; the trade state's reset repaints it.
    virtual void ClearStatusTradeTexts() = 0;
    virtual void RepaintStatusBar() = 0;
    // The status bar's trade-message area shows the message (it copies what it needs).
    virtual void ShowTradeMessage(const TradeMsgInfo& message) = 0;
    // The main frame's logo pictures of the company, then the top logo window's switch text and
    // banner (each login info).
    virtual void ReloadLogo(const CString& companyId) = 0;
    // The main toolbar rebuilds its buttons from the configuration (the dialog's windows exist).
    virtual void RebuildToolbar() = 0;
    // The main toolbar after the trade login (the hand-over).
    virtual void RefreshToolbarAfterLogin() = 0;
    // The login info of a switched account arrived and the habit holds the new user's theme, chart
    // mode and rise/fall colours: the shell shows them, and the top logo's switch text is updated.
    virtual void ReloadUserModes() = 0;
    // The switched account is handed over: toolbar buttons rebuilt, kind 23 posted to the main
    // window, main view pages, layout and chart panes refreshed, the status bar's time zone applied.
    virtual void RefreshAfterAccountSwitch() = 0;
    // An account switch changes the user's store: the session's changes (latest page, page list,
    // configuration) go into the old account's store while it is open, and the main view reads the
    // new account's page list and shows its latest page once the new account's store is open.
    virtual void SaveUserSession() = 0;
    virtual void LoadUserPages() = 0;
    // The web session follows the account logged in: an account switch ends the old account's
    // (its replies still on the way are dropped) and opens the one of the account handed over, or
    // of the account a refused switch returned to, with that account's credentials.
    virtual void EndWebSession() = 0;
    virtual void OpenWebSession() = 0;
    // The mini-mode window's data update (kind, 0); with `switched` it is also told of the switch.
    virtual void NotifyMiniMode(int kind, bool switched) = 0;
    // The mini mode reloads its skin images (theme change).
    virtual void RefreshMiniModeSkin() = 0;
    // Product names changed: the main view and the status bar refresh.
    virtual void RefreshViews() = 0;
    // The symbol load completed: the main view's panes reread the configuration.
    virtual void NotifyPanesConfigChanged() = 0;
    // The main view shows the code in the quote list and the chart panes of its page.
    virtual void ShowSymbolInViews(int codeId, int value) = 0;
    // The trade pane frame's dock mode (1, 2, 3 or other).
    [[nodiscard]] virtual int DockMode() const = 0;
    // The main frame exists (the trade pane frame can take the positions panel).
    [[nodiscard]] virtual bool HasMainFrame() const = 0;
    // The topmost mode of the trade windows: on hides the main window, posts WM_FRAME_POPUPS 0 to
    // it and shows the mini mode; off shows it, posts 1 and hides the mini mode.
    virtual void ApplyTopMost(bool on) = 0;
    // The main frame's speed test measures the demo (true) or the real environment's servers.
    virtual void SetSpeedTestDemo(bool demo) = 0;
    // Posts WM_CLOSE to the application's main window.
    virtual void CloseMainWindow() = 0;

protected:
    ~IShellLink() = default;
};

} // namespace pxr9::trading::session
