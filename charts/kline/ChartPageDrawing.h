#pragma once
// ChartPageDrawing: what a chart page holds for the drawn lines of its K-line chart: the chart as
// the drawing tools see it, the five pane tools, the drawing-tool palette, the tool tip the tools
// share and the dialogs they open. The page routes the tool commands (697..729), the palette
// command (33442) and the drawing messages here. UI thread only.

#include "charts/drawing/DrawLineDialogs.h"
#include "charts/drawing/KlineDrawLineCtrl.h"
#include "charts/kline/KLineDrawingChart.h"
#include "charts/widgets/DlgDrawTool.h"
#include "platform/gui/ToolTipCtrl.h"

#include <array>
#include <functional>

class CKLineWnd;
class CVirtualScreen;

namespace pxr9::kline {

class ChartPageDrawing final
{
public:
    explicit ChartPageDrawing(CKLineWnd& chart);
    ChartPageDrawing(const ChartPageDrawing&) = delete;
    ChartPageDrawing& operator=(const ChartPageDrawing&) = delete;

    // Once the page's screen exists: gives the tools their chart and panes and the chart its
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
    // The theme changed: the palette takes its look, the chart paints its lines again.
    void ApplyTheme();
    // The language changed: the palette's tips.
    void ReloadTexts();

    [[nodiscard]] CKlineDrawLineCtrl& Tool(int pane) { return m_tools[static_cast<std::size_t>(pane)]; }
    [[nodiscard]] CDlgDrawTool& Palette() { return m_palette; }
    // The tip the pane tools show over a line (tool 1 of the chart's screen).
    [[nodiscard]] CToolTipCtrl& ToolTip() { return m_toolTip; }

private:
    // The chart widgets' dialogs, run modally over the page.
    class PageDialogs final : public drawing::IDrawLineDialogs
    {
    public:
        explicit PageDialogs(const CKLineWnd& chart) : m_chart(chart) {}
        bool EditText(drawing::DrawLineTextInput& input) override;
        bool EditProperties(drawing::DrawLineProperties& properties) override;

    private:
        const CKLineWnd& m_chart; // its period decides which part of a time of day is kept
    };

    void ShowPalette();
    void TellPaletteShown() const;

    CKLineWnd& m_chart;
    CKLineDrawingChart m_drawingChart;
    std::array<CKlineDrawLineCtrl, 5> m_tools;
    CDlgDrawTool m_palette;
    CToolTipCtrl m_toolTip;
    PageDialogs m_dialogs{m_chart};
    CWnd* m_pPage = nullptr;
    std::function<CRect()> m_paletteAnchor;
    std::function<void()> m_paletteShown;
};

} // namespace pxr9::kline
