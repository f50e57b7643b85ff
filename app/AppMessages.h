#pragma once
// Messages and command ids of the application shell. Each message says who posts it, what it
// carries and on which thread it is handled (always the UI thread: other threads only post).

#include "platform/core/Messages.h"
#include "web/OpenApiClient.h"

// A second start of the terminal asks the running one to come forward (the single-instance
// server posts it to the main frame, wParam 100, lParam 0).
inline constexpr UINT WM_ACTIVATE_INSTANCE = WM_USER + 444;
// The network broke (the frame itself on a lost quote feed, the login logic): wParam the language
// text id to show, lParam 0.
inline constexpr UINT WM_NET_BREAK = WM_USER + 445;
// The trading dialog switched its windows' top-most state: wParam 0 hide the popups, 1 show the
// floating toolbar in full-screen mode.
inline constexpr UINT WM_FRAME_POPUPS = WM_USER + 446;
// The open-API client's result is in: the frame checks its once-per-login bank-binding reminder
// (status 7). Posted (wParam 0, lParam 0) by the application when it shows the frame after a login
// whose result had arrived, or by the login window when the result arrives after that. The frame's
// name of the open API's WM_OPENAPI_CHECK_BIND.
inline constexpr UINT WM_FRAME_BINDBANK = WM_OPENAPI_CHECK_BIND;
// The speed-test library finished a test the frame started: wParam 0, lParam the test's kind
// (0 trade servers, 1 market servers); posted from the library's thread.
inline constexpr UINT WM_SPEEDTEST_RESULT = WM_USER + 100;
// The tray icon reports a mouse message: wParam the icon id (128), lParam the mouse message.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 7500;
// The stop-signal watcher (its own thread) asks the frame to shut down: wParam, lParam 0.
inline constexpr UINT WM_APP_STOP_SIGNAL = WM_USER + 7501;

// The id of the terminal's one tray icon.
inline constexpr UINT kTrayIconId = 128;

namespace pxr9::app {

// Timers of the main frame.
inline constexpr UINT_PTR kTimerWatchdog = 204;   // keep-alive watchdog (never started here)
inline constexpr UINT_PTR kTimerDailyReset = 206; // 60 s: the 04:05 quote reset
inline constexpr UINT_PTR kTimerSpeedRetry = 207; // 20 s: speed test retry
inline constexpr UINT_PTR kTimerQuoteFlush = 208; // 500 ms: coalesced quote notifications
inline constexpr UINT kDailyResetPeriodMs = 60'000;
inline constexpr UINT kQuoteFlushPeriodMs = 500;
inline constexpr UINT kSpeedRetryPeriodMs = 20'000;

// Menu and frame commands.
inline constexpr UINT ID_LANGUAGE_FIRST = 32860; // + language 0 .. 2
inline constexpr UINT ID_LANGUAGE_LAST = 32862;
inline constexpr UINT ID_THEME_DARK = 33211;
inline constexpr UINT ID_THEME_LIGHT = 33212;
inline constexpr UINT ID_VIEW_TOOLBAR = 33221;
inline constexpr UINT ID_VIEW_STATUSBAR = 33222;
inline constexpr UINT ID_VIEW_FULLSCREEN = 33226;
inline constexpr UINT ID_ONLINE_SERVICE = 33428;
inline constexpr UINT ID_COMMON_QUESTIONS = 33752;
inline constexpr UINT ID_LIVE_ROOM = 51058;
inline constexpr UINT ID_MESSAGE_CENTRE = 51060;
inline constexpr UINT ID_REFRESH_DATA = 33774;            // every pane of the page asks for its data again
inline constexpr UINT ID_ACCOUNT_INFORMATION = 33722;     // the account pane (F12, the floating toolbar)
inline constexpr UINT ID_POSITIONS_PANEL = 51054;         // the positions and orders panel
inline constexpr UINT ID_CALCULATOR = 33454;              // the desktop's calculator (Ctrl+J)
inline constexpr UINT ID_EDIT_COLUMNS = 32935;            // the quote board's column editor
inline constexpr UINT ID_SAVE_PICTURE = 33775;            // the main view's picture of the window
inline constexpr UINT ID_TOOLBAR_NEW_ORDER = 50900;       // a toolbar button's new order
inline constexpr UINT ID_TOOLBAR_SYSTEM_SETTINGS = 51062; // the system settings from a toolbar button
inline constexpr UINT ID_SYSTEM_SETTINGS_OTHER = 33773;
inline constexpr UINT ID_DATA_REFRESH = 33774;
inline constexpr UINT ID_SERVER_SPEED_TEST = 33738;
inline constexpr UINT ID_TRADE_SETTINGS = 33792; // the trade settings window (TradeWindowHooks.h)
inline constexpr UINT ID_SWAP_REPORT = 33793;    // the swap report of the trading dialog
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;      // the printer's paper for later prints
inline constexpr UINT ID_DISCLAIMER_VIEWER = 32932;     // the disclaimer viewer, modal over the frame
inline constexpr UINT ID_REGISTER_REAL_ACCOUNT = 51064; // register a real account (the trading dialog)
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_SHOW_TRADE_DIALOG = 33721;     // show the trading dialog, centred
inline constexpr UINT ID_SHOW_TRADE_DIALOG_KEY = 33732; // the same, from the F2 key
inline constexpr UINT ID_HELP_FILE = 32965;             // the user guide beside the program
inline constexpr UINT ID_ACTIVE_PANE_QUOTES = 32978;    // the active pane becomes a quote board
inline constexpr UINT ID_REAL_ACCOUNT_OR_HOME = 51053;  // demo: the real-account page; real: the centre's home
inline constexpr UINT ID_TRADE_RECORD = 51055;          // the trade record in the trading dialog's first report window
inline constexpr UINT ID_WEB_INDEX = 51065;             // the broker's web home page

// Tray menu commands.
inline constexpr UINT ID_TRAY_RESTORE = 8525;
inline constexpr UINT ID_TRAY_CUSTOMER_CENTRE = 8526;
inline constexpr UINT ID_TRAY_DEPOSIT = 8527;
inline constexpr UINT ID_TRAY_EXIT = 8528;

// The main menu of the language library.
inline constexpr UINT kMainMenuId = 129;

} // namespace pxr9::app
