#pragma once
// The drawn-line model shared by the charts' pane tools, painters, files and the drawing palette.
//
// A drawn line is one DrawLineItem of a pane's list. Its lasting position is its anchors (a time,
// an offset in bars or minutes from it, and a price per point); the two screen points are rebuilt
// from the anchors after every change of the chart's layout or range. DrawLineType codes are the
// line's "type" as stored in the drawing files, and, with three extra values (eraser, no tool,
// rubber-band probe), the current tool of a chart kind.
//
// The current tool, the selected pane of each chart kind and the snail-calendar switch are
// process-wide: picking a tool on one chart page arms it for that chart kind on every page. They are
// read and written on the UI thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <optional>

// The code of a drawing type, or of a chart kind's current tool.
using DrawLineType = std::int32_t;

namespace pxr9::drawing {

// Drawing types (stored codes). Codes 6, 9, 13, 16, 17, 18 and 23 are not used.
inline constexpr DrawLineType kLineSegment = 0;
inline constexpr DrawLineType kLineHorizontal = 1;
inline constexpr DrawLineType kLineVertical = 2;
inline constexpr DrawLineType kLineUp45 = 3;
inline constexpr DrawLineType kLineParallel = 4;
inline constexpr DrawLineType kLineSpeed = 5;
inline constexpr DrawLineType kLineGannFan = 7;
inline constexpr DrawLineType kLineFibonacci = 8;
inline constexpr DrawLineType kLinePercent = 10;
inline constexpr DrawLineType kLineRegression = 11;        // main pane only
inline constexpr DrawLineType kLineRegressionChannel = 12; // main pane only
inline constexpr DrawLineType kLineCycle = 14;
inline constexpr DrawLineType kLineFibonacciCycle = 15;
inline constexpr DrawLineType kLineUpArrow = 19;
inline constexpr DrawLineType kLineDownArrow = 20;
inline constexpr DrawLineType kLineRectangle = 21;
inline constexpr DrawLineType kLineText = 22;
inline constexpr DrawLineType kLineTrend = 24;
inline constexpr DrawLineType kLineDown45 = 25;
inline constexpr DrawLineType kLineSine = 26;
inline constexpr DrawLineType kLineArc = 27;
inline constexpr DrawLineType kLineComplexPercent = 28;
inline constexpr DrawLineType kLineUpRightArrow = 29;
inline constexpr DrawLineType kLineUpLeftArrow = 30;
inline constexpr DrawLineType kLineDownRightArrow = 31;
inline constexpr DrawLineType kLineDownLeftArrow = 32;

// Values only a current tool takes.
inline constexpr DrawLineType kToolEraser = 33;
inline constexpr DrawLineType kToolNone = 34;  // the value at start
inline constexpr DrawLineType kToolProbe = -1; // rubber-band probe

// The colour of a new item (both its chosen and its displayed colour).
inline constexpr COLORREF kNewLineColor = 0xFF00FF;

// True for the stored drawing types (the table's 26 codes), false for tool-only and unused values.
[[nodiscard]] bool IsDrawLineType(DrawLineType type);
// True for the types placed with one click: 1, 2, 3, 15, 19, 20, 22, 25 and 29 to 32.
[[nodiscard]] bool IsOnePointLineType(DrawLineType type);
// True for the six arrows (19, 20, 29 to 32).
[[nodiscard]] bool IsArrowLineType(DrawLineType type);
// The language text naming a drawing type in a line's hover tip; 0 for other values.
[[nodiscard]] UINT HoverTextOfType(DrawLineType type);

// The font a pane tool gives new text lines: height -12, weight 400, character set 134, the rest 0.
[[nodiscard]] LOGFONTW DefaultTextFont();

// The bounds of a text line's font as a file or a layout block brings it: a glyph size in pixels
// (height and width, either sign), a weight, and angles in tenths of a degree. A hostile size would
// otherwise overflow when made positive or make the first paint lay out a giant glyph.
inline constexpr LONG kMaxTextLinePixels = 500;
inline constexpr LONG kMaxTextLineWeight = 1000;
inline constexpr LONG kMaxTextLineAngle = 3600;
// Brings each of those fields of a stored font to its nearest bound; sane fonts stay as they are.
void ClampTextLineFont(LOGFONTW& font);
[[nodiscard]] bool IsTextLineFontInBounds(const LOGFONTW& font);

} // namespace pxr9::drawing

// One drawn line of a pane. Field names follow the drawing files' model.
struct DrawLineItem
{
    DrawLineType type = 0;
    // In chart-window coordinates, rebuilt from the anchors; a one-point type uses first_point only.
    CPoint first_point;
    CPoint second_point;
    CString text; // the text of a text line (type 22); empty otherwise
    LOGFONTW font{};
    // First point: the time of the chart's first shown bar (minute) when the point was last set,
    // the point's distance from it in bars (minutes), and the pane's scale value there.
    std::int32_t begin_time = 0;
    double begin_offset = 0.0;
    float begin_price = 0.0F;
    // The same for the second point (kept, not used, by one-point types).
    std::int32_t end_time = 0;
    double end_offset = 0.0;
    float end_price = 0.0F;
    COLORREF display_color = pxr9::drawing::kNewLineColor; // what the painter draws with
    COLORREF color = pxr9::drawing::kNewLineColor;         // what the user chose (saved)
    // K-line only: pixels of the first point right of the last bar (0 on the bars).
    std::int32_t pointX_offset = 0;
};

namespace pxr9::drawing {

// A drawn line with the pane (0..4) whose tool holds it, as a chart's saved state keeps it.
struct PaneDrawnLine
{
    int pane = 0;
    DrawLineItem line;
};

} // namespace pxr9::drawing

// The current tool of each chart kind (34 at start; a pane tool sets it back to 34 when a line is
// finished, the text dialog is cancelled, a line is deleted or the eraser was used).
extern DrawLineType g_KLineDrawTool;
extern DrawLineType g_FenShiDrawTool;
extern DrawLineType g_TickDrawTool;
// The pane whose line the mouse found last, per chart kind (0 at start).
extern int g_KLineDrawPane;
extern int g_FenShiDrawPane;
extern int g_TickDrawPane;
// The snail calendar of the K-line charts: shown flag and base time (0: today).
extern int g_SnailCalendarShown;
extern std::int64_t g_SnailCalendarTime;
