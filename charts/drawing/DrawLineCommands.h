#pragma once
// The chart page's drawing-tool commands (WM_COMMAND ids 697 to 729, from the drawing palette and
// the main window's drawing toolbar) and the window messages between the pane tools, the chart page
// and the palette. All messages go to the chart page's window, on the UI thread.

#include "charts/drawing/DrawLineModel.h"
#include "platform/core/CString.h"
#include "platform/core/Messages.h"

#include <memory>
#include <optional>

// Pane tool -> chart page, posted: a message for the user (a refused regression tool outside the
// main pane). lParam: an owned CString payload (PostShowText / TakeShowText); wParam unused.
inline constexpr UINT WM_CHART_SHOWTEXT = WM_USER + 500;
// Pane tool -> chart page, posted: wParam the pane index; the page runs that pane tool's text
// operation on the chart shown, which opens the text dialog.
inline constexpr UINT WM_DRAWLINE_INPUTTEXT = WM_USER + 501;
// Palette -> chart page: lParam a COLORREF, the colour of new drawings of all the page's pane tools.
inline constexpr UINT WM_DRAWLINE_COLOR = WM_USER + 503;
// Pane tool -> chart page, posted: wParam the command of the tool just used (CommandOfTool), or
// 726 after the eraser or a line deleted with the Delete key; the page releases the palette's
// pressed button.
inline constexpr UINT WM_DRAWLINE_TOOLCHANGED = WM_USER + 601;

namespace pxr9::drawing {

inline constexpr UINT kCmdDrawFirst = 697;
inline constexpr UINT kCmdDrawNoTool = 697;
inline constexpr UINT kCmdDrawProbe = 698;
// The first drawing tool's command (the trend line); the palette's tool n posts this + n.
inline constexpr UINT kCmdDrawFirstTool = 699;
inline constexpr UINT kCmdSnailCalendar = 719;
inline constexpr UINT kCmdDrawEraser = 726;
inline constexpr UINT kCmdDeleteSelectedLine = 727;
inline constexpr UINT kCmdSelectedLineProperties = 728;
inline constexpr UINT kCmdDeleteAllLines = 729;
inline constexpr UINT kCmdDrawLast = 729;

// The main window's drawing toolbar (null while there is none): the K-line pane tools press its
// snail-calendar button (TB_PRESSBUTTON, 719) while the calendar shows and release it when it hides.
void SetDrawToolbarWindow(HWND toolbar);
[[nodiscard]] HWND DrawToolbarWindow();
// Shows or hides the K-line charts' snail calendar and tells the drawing toolbar.
void SetSnailCalendarShown(bool shown);

// The tool a command arms: 697 no tool (34), 698 the probe (-1), 699 to 726 but 719 their drawing
// type (726 the eraser, 33); nothing for 719, 727 to 729 and other commands.
[[nodiscard]] std::optional<DrawLineType> ToolOfCommand(UINT command);
// The command that arms a tool (the drawing types and the eraser); 0 for any other value.
[[nodiscard]] UINT CommandOfTool(DrawLineType tool);

// The chart kinds by the page's chart mode (0 K-line, 1 intraday, 2 tick).
enum class ChartKind
{
    KLine,
    Intraday,
    Tick,
};
// The chart kind a chart mode draws on; nothing for the other modes (4, the full-page tick list).
[[nodiscard]] std::optional<ChartKind> ChartKindOfMode(int chartMode);
// The process-wide current tool and selected pane of a chart kind.
[[nodiscard]] DrawLineType& CurrentTool(ChartKind kind);
[[nodiscard]] int& SelectedPane(ChartKind kind);

// Runs a line menu's command (727 to 729) on the pane tools of one chart kind of the page that
// holds them. A pane tool names its own kind, so the command acts on the lines the user picked
// whatever chart the page shows by then.
class ILineCommandRunner
{
public:
    virtual ~ILineCommandRunner() = default;
    virtual void RunLineCommand(UINT command, ChartKind kind) = 0;
};

// Posts WM_CHART_SHOWTEXT with `text` owned by the message.
BOOL PostShowText(HWND page, CString text);
// The text of a WM_CHART_SHOWTEXT message, taken over by its handler.
[[nodiscard]] std::unique_ptr<CString> TakeShowText(LPARAM lParam);

} // namespace pxr9::drawing
