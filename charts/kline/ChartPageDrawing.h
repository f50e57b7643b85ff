#pragma once
// ChartPageDrawing: what a chart page holds for the drawn lines of its three charts: each chart as
// the drawing tools see it, five pane tools per chart (K-line, intraday, tick), the drawing-tool
// palette, the tool tip the tools share and the dialogs they open. The page routes the tool
// commands (697..729), the palette command (33442) and the drawing messages here; they act on the
// chart kind of the page's chart mode (0 K-line, 1 intraday, 2 tick; nothing in the other modes).
// UI thread only.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineDialogs.h"
#include "charts/drawing/FenShiDrawLineCtrl.h"
#include "charts/drawing/KlineDrawLineCtrl.h"
#include "charts/drawing/PaneDrawTools.h"
#include "charts/drawing/TickDrawLineCtrl.h"
#include "charts/intraday/FenShiDrawingChart.h"
#include "charts/intraday/TickDrawingChart.h"
#include "charts/kline/KLineDrawingChart.h"
#include "charts/widgets/DlgDrawTool.h"
#include "platform/gui/ToolTipCtrl.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class CFenShiWnd;
class CKLineWnd;
class CTickWnd;
class CVirtualScreen;

namespace pxr9::kline {

class ChartPageDrawing final : private drawing::ILineCommandRunner
{
public:
    // `chartMode` gives the page's chart mode (ChartModes.h) at the time of a command.
    ChartPageDrawing(CKLineWnd& kline, CFenShiWnd& intraday, CTickWnd& tick, std::function<int()> chartMode);
    ChartPageDrawing(const ChartPageDrawing&) = delete;
    ChartPageDrawing& operator=(const ChartPageDrawing&) = delete;

    // Once the page's screen exists: gives the tools their charts and panes and the charts their
    // tools, creates the tool tip. The palette (a child of `page`) is made when first shown.
    void Create(CWnd& page, CVirtualScreen& screen);
    // The screen rectangle the palette first opens beside (its top-right corner): the title bar's
    // palette button; an empty rectangle places it at the page's top-right corner.
    void SetPaletteAnchor(std::function<CRect()> anchor) { m_paletteAnchor = std::move(anchor); }
    // Called after the palette was shown or hidden (the title bar checks its palette button).
    void SetPaletteShownHandler(std::function<void()> handler) { m_paletteShown = std::move(handler); }
    [[nodiscard]] bool IsPaletteShown() const;
    void Destroy();

    // The tool commands and the palette command; false for other commands.
    bool OnCommand(UINT command);
    // WM_CHART_SHOWTEXT, WM_DRAWLINE_INPUTTEXT, WM_DRAWLINE_COLOR, WM_DRAWLINE_TOOLCHANGED and the
    // palette's closing; false for other messages.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The page was hidden: so is the palette.
    void OnPageHidden();
    // A page layout is restored for `codeId`: the intraday and tick pane tools read that code's
    // files before the layout's blocks bring their lines (which only panes without a file take),
    // and later changes go to that code's files (the charts keep these lines when the layout sets
    // the code).
    void LoadIntradayAndTickLines(int codeId);
    // The theme changed: the palette takes its look, the intraday and tick texts take the new
    // background, the charts paint their lines again.
    void ApplyTheme();
    // The language changed: the palette's tips.
    void ReloadTexts();

    [[nodiscard]] CKlineDrawLineCtrl& Tool(int pane) { return m_tools[static_cast<std::size_t>(pane)]; }
    [[nodiscard]] CFenShiDrawLineCtrl& IntradayTool(int pane) { return m_fenShiTools[static_cast<std::size_t>(pane)]; }
    [[nodiscard]] CTickDrawLineCtrl& TickTool(int pane) { return m_tickTools[static_cast<std::size_t>(pane)]; }
    [[nodiscard]] CDlgDrawTool& Palette() { return m_palette; }
    // The tip the pane tools show over a line (tool 1 of the chart's screen).
    [[nodiscard]] CToolTipCtrl& ToolTip() { return m_toolTip; }
    // A message of the page's screen, before the screen handles it: the tip learns where the mouse
    // is (it shows once the mouse rests on the tool, and hides on a button press).
    void RelayToToolTip(MSG& msg);

private:
    // The chart widgets' dialogs, run modally over the page.
    class PageDialogs final : public drawing::IDrawLineDialogs
    {
    public:
        explicit PageDialogs(std::function<int()> periodCode) : m_periodCode(std::move(periodCode)) {}
        bool EditText(drawing::DrawLineTextInput& input) override;
        bool EditProperties(drawing::DrawLineProperties& properties) override;

    private:
        // The period of the chart shown, which decides which part of a time of day is kept.
        std::function<int()> m_periodCode;
    };

    // The chart kind the page shows now; nothing in the modes without drawing.
    [[nodiscard]] std::optional<drawing::ChartKind> ShownKind() const;
    // The five pane tools of a chart kind.
    [[nodiscard]] const drawing::PaneDrawTools::Tools& ToolsOf(drawing::ChartKind kind) const;
    // Runs the action on every pane tool of the kinds.
    template <typename Action>
    void ForToolsOf(std::initializer_list<drawing::ChartKind> kinds, Action action) const
    {
        for (const drawing::ChartKind kind : kinds) {
            for (CDrawLineCtrl* tool : ToolsOf(kind))
                action(*tool);
        }
    }
    [[nodiscard]] int ShownPeriodCode() const;
    // Commands 727 to 729 on the tools of a kind: the kind shown for the page's commands, the
    // tool's own kind for a line menu's.
    void RunLineCommand(UINT command, drawing::ChartKind kind) override;

    void ShowPalette();
    void TellPaletteShown() const;

    CKLineWnd& m_chart;
    CFenShiWnd& m_intraday;
    CTickWnd& m_tick;
    std::function<int()> m_chartMode;
    CKLineDrawingChart m_drawingChart;
    intraday::CFenShiDrawingChart m_fenShiChart;
    intraday::CTickDrawingChart m_tickChart;
    std::array<CKlineDrawLineCtrl, 5> m_tools;
    std::array<CFenShiDrawLineCtrl, 5> m_fenShiTools;
    std::array<CTickDrawLineCtrl, 5> m_tickTools;
    // The same tools by kind, as the charts and the commands reach them.
    drawing::PaneDrawTools::Tools m_klineToolList{};
    drawing::PaneDrawTools::Tools m_fenShiToolList{};
    drawing::PaneDrawTools::Tools m_tickToolList{};
    CDlgDrawTool m_palette;
    CToolTipCtrl m_toolTip;
    PageDialogs m_dialogs{[this] { return ShownPeriodCode(); }};
    CWnd* m_pPage = nullptr;
    std::function<CRect()> m_paletteAnchor;
    std::function<void()> m_paletteShown;
};

} // namespace pxr9::kline
