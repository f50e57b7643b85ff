#pragma once
// The trading module's entry and exit and the functions through which other windows reach the one
// main trading dialog without knowing its members. Every function does nothing (or answers 0)
// while the module is not started. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/session/MiniModeLink.h"
#include "trading/session/SessionNeighbours.h"

#include <cstdint>
#include <functional>

class CBrasswickerDlg;
class CLoginDlg;
class CWnd;

// Starts the trading module hosted by the login window: creates the hidden login popup and the
// main trading dialog (or restarts the existing ones in place), and when connectNow is set fills
// the popup's credentials and starts connecting. The neighbours are taken when the dialog is
// created. Returns the dialog's window.
HWND StartTradeModule(CWnd* host, const CString& account, const CString& password, int language, bool connectNow,
                      const CString& environment, const pxr9::trading::session::SessionNeighbours& neighbours);
// Starts the trading module without the terminal's login window: the login popup is shown (centred,
// on top) and the user logs in there. Returns the dialog's window.
HWND StartTradeModuleWithoutLoginWindow(int language, const CString& environment,
                                        const pxr9::trading::session::SessionNeighbours& neighbours);
// Deletes the popup and the dialog (closing them first) and the language library's instance.
void DestroyTradeModule();

namespace Brasswick {
// The login window starts the trade side: the messenger reports to the login window from now on
// (for the account), and the module starts with the parent (the application's main window; null:
// none), the terminal's language, the connect flag and the messenger's environment name.
HWND start(HWND loginWindow, int unused, const CString& account, const CString& password, HWND parent, bool connectNow,
           const pxr9::trading::session::SessionNeighbours& neighbours);
} // namespace Brasswick

// The maker of the mini-mode window, set once by the program before the module starts (none: the
// module runs without a mini mode).
void SetMiniModeMaker(pxr9::trading::session::MiniModeMaker maker);
// The mini-mode window; null before the module's start and after its dialog closed.
[[nodiscard]] pxr9::trading::session::IMiniModeWindow* GetMiniModeWindow();
// Destroys the mini-mode window (the dialog's close).
void DestroyMiniModeWindow();

// The module's windows; null before the start and after the destruction.
[[nodiscard]] CBrasswickerDlg* GetTradeDialog();
[[nodiscard]] CLoginDlg* GetTradeLoginPopup();
// The URL mode of the module's language (0 -> 2, 1 -> 3, 2 -> 1).
[[nodiscard]] int GetTradeUrlMode();
// The language of the trade texts (0 simplified, 1 traditional Chinese, 2 English) and the web
// pages' URL mode that goes with it.
void SetTradeLanguage(int language);

// The process-wide trade-server time in milliseconds (read by the order windows).
[[nodiscard]] std::int64_t GetTradeServerTimeMs();
void SetTradeServerTimeMs(std::int64_t ms);

// Functions for other windows.
// Logs the trade side out: popup countdown stopped and text cleared, an account switch still
// waiting for its login ended, dialog reset, the relay state relayed.
void TradeModuleLogout();
// A login from the login window: the trade side is logged out and its gateway session opened again
// in the environment the login names (state reset, server lists read again, automatic
// reconnection off until this login succeeds, so a refused password is never sent again by itself).
void ReopenTradeSession();
// Resets the trade side and tells the login window it is idle (status text 7016).
void ResetTradeModule();
// Reconnects to the trade server the login window chose (when it chose one), which takes the place
// of the server list whether or not the list names it.
void ReconnectToChosenServer();
// 1 when the dialog exists and channel 0 is not logged in.
[[nodiscard]] int IsTradeLoggedOut();
// Reloads every trade list by reconnecting channel 0 (when an order answer did not come in time):
// only while channel 0 is logged in, and without a second connection.
void RequestAllIndentList();
// A click on a list's product header: steps the symbol-name mode (Chinese or English names) and,
// when the dialog has its window, refreshes the trade views so that they show the new names.
void ToggleSymbolNames();
// Opens the order window for a product (direction 0 buy, 1 sell, other none; kind 0 market, 1
// pending).
void OpenOrderWindow(int codeId, int direction, int orderKind);
// The one-click market order (direction 0 buy, 1 sell): 1 when it was sent.
[[nodiscard]] std::uint8_t QuickMarketOrder(int codeId, int direction, std::uint16_t slippage, double volume);
// The message centre's page of the id.
void ShowNoticePage(int pageId);
// The main view shows the code in its quote list and chart panes.
void ShowSymbolInViews(int codeId, int value);
// Tells the trade windows that are no dialogs (the positions panel, its header strip and its dock
// site) from other windows; the program sets it at start, since those windows are built above
// this module.
using TradePanelRecogniser = std::function<bool(const CWnd& window)>;
void SetTradePanelRecogniser(TradePanelRecogniser recogniser);
// 1 when the window is one of the trade windows: any dialog (the order-entry windows and the
// trade-list dialogs are dialogs) or a panel the recogniser knows; else 0. The main frame spares
// these when it hides the process's pop-ups.
[[nodiscard]] int IsTradeWindowClass(const CWnd* window);
