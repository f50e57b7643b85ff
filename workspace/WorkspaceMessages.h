#pragma once
// Messages and commands of the main view and its panes. All are handled on the UI thread.

#include "platform/core/Messages.h"

// A pane asks the main view for a change of the page (posted by the pane): wParam the request
// (PaneRequest), lParam the IBusinessWnd*.
inline constexpr UINT WM_PANE_COMMAND = WM_USER + 100;
// Posted to a pane itself, its wParam is kPaneCaptionCommand (the caption button's command, also
// the maximise hot key's), kPaneToggleMaximised (maximise or restore, whatever the content does
// with the caption command) or kPaneGoBack (the page inside the pane leaves it, as the pane's Esc
// does; lParam the page), else lParam 0.
inline constexpr WPARAM kPaneCaptionCommand = 0;
inline constexpr WPARAM kPaneToggleMaximised = 1;
inline constexpr WPARAM kPaneGoBack = 11;
// The lParam of a WM_KEYDOWN the main window's key hook forwards to the active pane: the pane passes
// only these on to its content, since the key itself also reaches the window that has the keyboard.
inline constexpr LPARAM kForwardedKeyMark = 1;
// A pane became the active pane (sent by IBusinessWnd::SetActiveWnd to the pane's parent): lParam the
// IBusinessWnd*.
inline constexpr UINT WM_PANE_ACTIVATED = WM_USER + 102;
// A pane's window is being destroyed (sent by the pane to its parent before it goes): lParam the
// IBusinessWnd*; the parent drops it from every registry.
inline constexpr UINT WM_PANE_DESTROYED = WM_USER + 103;
// Opens a page in a pane (posted to the main view): wParam the IBusinessWnd* to replace or reload,
// lParam a heap PageParam that the view frees.
inline constexpr UINT WM_VIEW_OPENPAGE = WM_USER + 200;
// A watch-list block request (posted to the main view by the quote board and the chart page):
// wParam ID_EDITBLOCK_ADD_FIRST + n (add the code in lParam to the n-th block) or ID_EDITBLOCK_NEW.
inline constexpr UINT WM_VIEW_EDITBLOCK = WM_USER + 300;
inline constexpr UINT ID_EDITBLOCK_ADD_FIRST = 32760;
inline constexpr UINT ID_EDITBLOCK_ADD_LAST = 32765;
inline constexpr UINT ID_EDITBLOCK_NEW = 32766;
// The shown page changed (sent to the status bar): wParam a wide, zero-terminated page name that is
// valid while the message is handled.
inline constexpr UINT WM_STATUS_PAGENAME = WM_USER + 10;
// The user chose another chart layout (one, two or four charts) in a chart page: the chart page
// sends this to its top-level window (the main frame), which lays its page out again.
inline constexpr UINT WM_APPLY_CHART_MODE = WM_USER + 447;
// The chart tool strip expands or collapses (posted to the tool pane by the main view's hover
// tracking and by a pane's restore): wParam kToolStripExpand or kToolStripCollapse; lParam 1 puts
// the strip back over the tool pane first (after a maximised pane had it), else 0.
inline constexpr UINT WM_TOOLVIEW_STRIP = WM_USER + 1001;
inline constexpr WPARAM kToolStripExpand = 0;
inline constexpr WPARAM kToolStripCollapse = 1;
// WM_DATA_NOTIFY kind the main view posts to every chart page after the trade data changed (lParam
// 0): the page rebuilds its position and order lines.
inline constexpr WPARAM DN_TRADE_VIEWS = 38;

namespace pxr9::workspace {

enum PaneRequest : int
{
    kRequestClose = 0,
    kRequestMaximise = 1,
    kRequestRestore = 2,
    kRequestSplitBelow = 3,
    kRequestSplitBeside = 4,
    kRequestQuoteWindow = 5,
    kRequestKLine = 6,
    kRequestIntraday = 7,
    kRequestTick = 8,
    kRequestKind3 = 9,
    kRequestKind4 = 10,
    kRequestBack = 11,
    kRequestQuoteBoard = 12,
};

// Commands of the main view.
inline constexpr UINT ID_PAGE_NEW = 33204;
inline constexpr UINT ID_PAGE_SAVE = 33205;
inline constexpr UINT ID_PAGE_MANAGE = 33206;
inline constexpr UINT ID_PAGE_SPLIT_BELOW = 33208;
inline constexpr UINT ID_PAGE_SPLIT_BESIDE = 33209;
inline constexpr UINT ID_PAGE_CLOSE_PANE = 33210;
inline constexpr UINT ID_PAGE_DEFAULT = 32980;
inline constexpr UINT ID_PAGE_DEFAULT2 = 33227;
inline constexpr UINT ID_PAGE_EDGE_FIRST = 33418; // + edge 0 .. 3
inline constexpr UINT ID_PAGE_EDGE_LAST = 33421;
inline constexpr UINT ID_PAGE_QUOTE_LIST = 33229;
inline constexpr UINT ID_PAGE_TRADE_CELLS = 33230; // the quote board's quick-trade tiles
inline constexpr UINT ID_PAGE_TICK = 33231;
inline constexpr UINT ID_PAGE_INTRADAY = 33232;
inline constexpr UINT ID_PAGE_KLINE = 33233;
inline constexpr UINT ID_PAGE_REREQUEST = 33235;
// A pane's request that the floating toolbar of the full-screen mode slides out of view.
inline constexpr UINT ID_PAGE_HIDE_FLOATING_TOOLBAR = 33236;
// The news page of the trading dialog, asked of the main view.
inline constexpr UINT ID_PAGE_NEWS = 33237;
inline constexpr UINT ID_PAGE_BACK = 32977;
inline constexpr UINT ID_PAGE_NAME_FIRST = 40000; // + position in the page list
inline constexpr UINT ID_PAGE_NAME_LAST = 40999;
inline constexpr UINT ID_PAGE_NEXT = 32974;
inline constexpr UINT ID_VIEW_SCREENSHOT = 33332;
// Commands a pane turns into requests.
inline constexpr UINT ID_PANE_CLOSE = 33385;
inline constexpr UINT ID_PANE_SPLIT_BELOW = 33393;
inline constexpr UINT ID_PANE_SPLIT_BESIDE = 33394;
inline constexpr UINT ID_PANE_QUOTE_BOARD = 33228;
// Commands of the chart menus.
inline constexpr UINT ID_CHART_PERIOD_FIRST = 32888; // chart periods, passed on to the active pane
inline constexpr UINT ID_CHART_PERIOD_LAST = 32899;
inline constexpr UINT ID_NEW_ORDER = 33763;              // the order dialog for a new order (hot key F4)
inline constexpr UINT ID_PERIOD_ORDER = 33364;           // the period cycle's order dialog
inline constexpr UINT ID_CONTRACT_SPECS = 33716;         // the contract specification of the active product
inline constexpr UINT ID_PERIOD_BAR = 33351;             // the chart page's title bar shown or hidden
inline constexpr UINT ID_VIEW_COMBINATION_FIRST = 33324; // the chart shows 1 .. 5 panes
inline constexpr UINT ID_VIEW_COMBINATION_LAST = 33328;
inline constexpr UINT ID_INDICATOR_OVERLAY = 33267;
inline constexpr UINT ID_KLINE_LINKAGE = 33347; // the K-line chart scrolls with the other linked K-line charts
inline constexpr UINT ID_CROSS_HAIR = 33443;
inline constexpr UINT ID_REFERENCE_LINES = 32919; // the chart page's reference prices
inline constexpr UINT ID_EX_RIGHTS_FIRST = 33245; // 33245 .. 33247: the bars' price adjustment 0 .. 2
inline constexpr UINT ID_EX_RIGHTS_LAST = 33247;
inline constexpr UINT ID_OVERLAY_SYMBOL = 33362; // the symbol drawn over the main chart
inline constexpr UINT ID_SCALE_LINEAR = 33365;   // the main chart's price scale: linear,
inline constexpr UINT ID_SCALE_LOG = 33369;      // logarithmic
inline constexpr UINT ID_SCALE_PERCENT = 33370;  // or in percent
inline constexpr UINT ID_PERIOD_CYCLE = 33423;   // the chart page's period cycle, command 33350 there
inline constexpr UINT ID_CHART_PERIOD_CYCLE = 33350;
inline constexpr UINT ID_DRAW_TOOL_FIRST = 699; // drawing tools of the chart page
inline constexpr UINT ID_DRAW_TOOL_LAST = 729;
inline constexpr UINT ID_PRINT = 57607;
inline constexpr UINT ID_PRINT_PREVIEW = 57609;

} // namespace pxr9::workspace
