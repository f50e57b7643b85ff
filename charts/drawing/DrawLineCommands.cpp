/*
 * Translates between toolbar command ids and drawing tools through one table, and leads from a
 * chart mode to its kind and from a kind to the process-wide tool and pane variables. A command
 * goes from id to tool, and a finished tool goes back to the id that the page is told about. The
 * toolbar handle and the text payload helpers support the window messages around these steps.
 */
#include "charts/drawing/DrawLineCommands.h"

#include "charts/drawing/ChartModes.h"
#include "platform/gui/ControlTypes.h"

#include <algorithm>
#include <array>

namespace pxr9::drawing {

namespace {

// One table serves both lookup directions. Each id and each tool must stay unique in it, because
// the searches stop at the first match.
struct ToolCommand
{
    DrawLineType tool;
    UINT command;
};

// The commands that arm a tool, one per tool (719 toggles the snail calendar instead).
constexpr std::array<ToolCommand, 29> kToolCommands{{
    {kToolNone, 697},           {kToolProbe, 698},          {kLineTrend, 699},
    {kLineSegment, 700},        {kLineParallel, 701},       {kLineHorizontal, 702},
    {kLineVertical, 703},       {kLineRectangle, 704},      {kLineUp45, 705},
    {kLineDown45, 706},         {kLineSine, 707},           {kLineArc, 708},
    {kLineSpeed, 709},          {kLineGannFan, 710},        {kLineFibonacci, 711},
    {kLinePercent, 712},        {kLineComplexPercent, 713}, {kLineCycle, 714},
    {kLineFibonacciCycle, 715}, {kLineRegression, 716},     {kLineRegressionChannel, 717},
    {kLineText, 718},           {kLineUpArrow, 720},        {kLineUpRightArrow, 721},
    {kLineUpLeftArrow, 722},    {kLineDownArrow, 723},      {kLineDownRightArrow, 724},
    {kLineDownLeftArrow, 725},  {kToolEraser, 726},
}};

// The handle lives behind this reference so that the setter, the getter and the snail calendar
// switch share one variable, null until a toolbar is set.
HWND& DrawToolbar()
{
    static HWND toolbar = nullptr;
    return toolbar;
}

} // namespace

void SetDrawToolbarWindow(HWND toolbar)
{
    DrawToolbar() = toolbar;
}

HWND DrawToolbarWindow()
{
    return DrawToolbar();
}

void SetSnailCalendarShown(bool shown)
{
    // The flag is written before the toolbar test, so the calendar switches even while there is no
    // toolbar.
    g_SnailCalendarShown = shown ? 1 : 0;
    if (DrawToolbar() != nullptr)
        ::SendMessage(DrawToolbar(), TB_PRESSBUTTON, kCmdSnailCalendar, shown ? 1 : 0);
}

std::optional<DrawLineType> ToolOfCommand(UINT command)
{
    const auto found = std::find_if(kToolCommands.begin(), kToolCommands.end(),
                                    [command](const ToolCommand& entry) { return entry.command == command; });
    if (found == kToolCommands.end())
        return std::nullopt;
    return found->tool;
}

UINT CommandOfTool(DrawLineType tool)
{
    // The finished-tool report covers the drawing types and the eraser only.
    if (tool == kToolNone || tool == kToolProbe)
        return 0;
    // The same table read backwards: kLineUpArrow gives 720. A value without an entry gives 0.
    const auto found = std::find_if(kToolCommands.begin(), kToolCommands.end(),
                                    [tool](const ToolCommand& entry) { return entry.tool == tool; });
    return found == kToolCommands.end() ? 0 : found->command;
}

std::optional<ChartKind> ChartKindOfMode(int chartMode)
{
    switch (chartMode) {
    case charts::kChartModeKLine:
        return ChartKind::KLine;
    case charts::kChartModeIntraday:
        return ChartKind::Intraday;
    case charts::kChartModeTick:
        return ChartKind::Tick;
    default:
        return std::nullopt;
    }
}

DrawLineType& CurrentTool(ChartKind kind)
{
    // The result is a reference, so assigning to it arms or disarms the tool for every pane of
    // that kind. K-line, and any value outside the enum, reaches the return after the switch.
    switch (kind) {
    case ChartKind::Intraday:
        return g_FenShiDrawTool;
    case ChartKind::Tick:
        return g_TickDrawTool;
    case ChartKind::KLine:
        break;
    }
    return g_KLineDrawTool;
}

int& SelectedPane(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Intraday:
        return g_FenShiDrawPane;
    case ChartKind::Tick:
        return g_TickDrawPane;
    case ChartKind::KLine:
        break;
    }
    return g_KLineDrawPane;
}

BOOL PostShowText(HWND page, CString text)
{
    // The string is moved into a heap object whose ownership goes with the message; TakeShowText
    // is the receiving half.
    return core::PostPayload(page, WM_CHART_SHOWTEXT, 0, std::make_unique<CString>(std::move(text)));
}

std::unique_ptr<CString> TakeShowText(LPARAM lParam)
{
    return core::TakePayload<CString>(lParam);
}

} // namespace pxr9::drawing
