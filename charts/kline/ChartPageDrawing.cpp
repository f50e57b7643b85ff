#include "charts/kline/ChartPageDrawing.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/ChartModes.h"
#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/KLineWnd.h"
#include "charts/widgets/DlgDrawlineProprety.h"
#include "charts/widgets/InputText.h"
#include "charts/widgets/TitleWnd.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/SystemSettings.h"

#include "ui/VirtualScreen.h"
#include "ui/ShellServices.h"

#include <algorithm>

using namespace pxr9::drawing;

namespace pxr9::kline {

namespace {

// The period code the properties dialog keeps times by: whole minutes on the intraday chart,
// seconds on the tick chart.
constexpr int kIntradayPeriodCode = 1;
constexpr int kTickPeriodCode = 0;
// The tip's lines wrap at this width (pixels).
constexpr int kToolTipWidth = 200;

// The top-left corner of a window of `size` placed at `place`, moved as little as needed to lie
// wholly inside `area`: a palette beside a button near the screen's edge keeps its close button
// in reach.
CPoint KeptInside(CPoint place, CSize size, const CRect& area)
{
    place.x = std::max(area.left, std::min(place.x, static_cast<int>(area.right) - size.cx));
    place.y = std::max(area.top, std::min(place.y, static_cast<int>(area.bottom) - size.cy));
    return place;
}

} // namespace

ChartPageDrawing::ChartPageDrawing(CKLineWnd& kline, CFenShiWnd& intraday, CTickWnd& tick,
                                   std::function<int()> chartMode)
    : m_chart(kline), m_intraday(intraday), m_tick(tick), m_chartMode(std::move(chartMode)), m_drawingChart(kline),
      m_fenShiChart(intraday), m_tickChart(tick)
{
    for (std::size_t pane = 0; pane < m_tools.size(); ++pane) {
        m_klineToolList[pane] = &m_tools[pane];
        m_fenShiToolList[pane] = &m_fenShiTools[pane];
        m_tickToolList[pane] = &m_tickTools[pane];
    }
}

void ChartPageDrawing::Create(CWnd& page, CVirtualScreen& screen)
{
    m_pPage = &page;
    m_toolTip.Create(&page, TTS_ALWAYSTIP);
    m_toolTip.AddTool(&screen, L"", nullptr, 1);
    m_toolTip.SetMaxTipWidth(kToolTipWidth);
    const auto bind = [this](const drawing::PaneDrawTools::Tools& tools, const drawing::IDrawingChart& chart) {
        for (int pane = 0; pane < static_cast<int>(tools.size()); ++pane) {
            tools[static_cast<std::size_t>(pane)]->SetChart(&chart, pane, &m_toolTip);
            tools[static_cast<std::size_t>(pane)]->SetDialogs(&m_dialogs);
            tools[static_cast<std::size_t>(pane)]->SetCommandRunner(this);
        }
    };
    bind(m_klineToolList, m_drawingChart);
    bind(m_fenShiToolList, m_fenShiChart);
    bind(m_tickToolList, m_tickChart);
    m_chart.SetDrawLineTools(&m_klineToolList);
    m_intraday.SetDrawLineTools(&m_fenShiToolList);
    m_tick.SetDrawLineTools(&m_tickToolList);
}

void ChartPageDrawing::RelayToToolTip(MSG& msg)
{
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.RelayEvent(&msg);
}

void ChartPageDrawing::Destroy()
{
    m_chart.SetDrawLineTools(nullptr);
    m_intraday.SetDrawLineTools(nullptr);
    m_tick.SetDrawLineTools(nullptr);
    if (m_palette.GetSafeHwnd() != nullptr)
        m_palette.DestroyWindow();
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
}

bool ChartPageDrawing::OnCommand(UINT command)
{
    // Taken in every mode; the modes without a drawing chart ignore them.
    const std::optional<ChartKind> kind = ShownKind();
    if (command == pxr9::widgets::kCmdDrawingPalette) {
        if (kind.has_value()) // nothing to draw on in the full tick list
            ShowPalette();
        return true;
    }
    if (command < kCmdDrawFirst || command > kCmdDrawLast)
        return false;
    if (!kind.has_value())
        return true;
    if (const auto tool = ToolOfCommand(command); tool.has_value()) {
        CurrentTool(*kind) = *tool;
        return true;
    }
    if (command == kCmdSnailCalendar) {
        if (*kind == ChartKind::KLine)
            m_tools[0].ToggleSnailCalendar();
        return true;
    }
    RunLineCommand(command, *kind);
    return true;
}

void ChartPageDrawing::RunLineCommand(UINT command, ChartKind kind)
{
    // Every pane's tool: a line on any pane can be deleted by the menu.
    const drawing::PaneDrawTools::Tools& tools = ToolsOf(kind);
    switch (command) {
    case kCmdDeleteSelectedLine:
        for (CDrawLineCtrl* tool : tools)
            tool->DeleteSelectedLine();
        break;
    case kCmdSelectedLineProperties:
        if (const int pane = SelectedPane(kind); pane >= 0 && pane < static_cast<int>(tools.size()))
            tools[static_cast<std::size_t>(pane)]->ShowProperties();
        break;
    case kCmdDeleteAllLines:
        for (CDrawLineCtrl* tool : tools)
            tool->DeleteAllLines();
        if (kind == ChartKind::KLine)
            m_chart.Redraw();
        break;
    default:
        break;
    }
}

std::optional<ChartKind> ChartPageDrawing::ShownKind() const
{
    return ChartKindOfMode(m_chartMode ? m_chartMode() : charts::kChartModeKLine);
}

const drawing::PaneDrawTools::Tools& ChartPageDrawing::ToolsOf(ChartKind kind) const
{
    switch (kind) {
    case ChartKind::Intraday:
        return m_fenShiToolList;
    case ChartKind::Tick:
        return m_tickToolList;
    case ChartKind::KLine:
        break;
    }
    return m_klineToolList;
}

int ChartPageDrawing::ShownPeriodCode() const
{
    switch (ShownKind().value_or(ChartKind::KLine)) {
    case ChartKind::Intraday:
        return kIntradayPeriodCode;
    case ChartKind::Tick:
        return kTickPeriodCode;
    case ChartKind::KLine:
        break;
    }
    return m_chart.GetKLineType();
}

bool ChartPageDrawing::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHART_SHOWTEXT:
        if (const auto text = TakeShowText(lParam); text != nullptr && m_pPage != nullptr)
            pxr9::ui::ShowMessageDlg(*text, MB_OK, m_pPage->GetSafeHwnd());
        return true;
    case WM_DRAWLINE_INPUTTEXT:
        if (const auto kind = ShownKind(); kind.has_value() && wParam < m_tools.size())
            ToolsOf(*kind)[wParam]->EditText();
        return true;
    case WM_DRAWLINE_COLOR:
        ForToolsOf({ChartKind::KLine, ChartKind::Intraday, ChartKind::Tick},
                   [lParam](CDrawLineCtrl& tool) { tool.SetColor(static_cast<COLORREF>(lParam)); });
        return true;
    case WM_DRAWLINE_TOOLCHANGED:
        if (m_palette.GetSafeHwnd() != nullptr)
            m_palette.ResetPressed();
        return true;
    case CDlgDrawTool::WM_DRAWTOOL_HIDDEN:
        TellPaletteShown();
        return true;
    default:
        return false;
    }
}

bool ChartPageDrawing::PageDialogs::EditText(DrawLineTextInput& input)
{
    CInputText dialog;
    dialog.m_strText = input.text;
    dialog.m_font = input.font;
    dialog.m_color = input.color;
    if (dialog.DoModal() != IDOK)
        return false;
    input.text = dialog.m_strText;
    input.font = dialog.m_font;
    input.color = dialog.m_color;
    return true;
}

bool ChartPageDrawing::PageDialogs::EditProperties(DrawLineProperties& properties)
{
    CDlgDrawlineProprety dialog;
    dialog.m_nLineType = properties.type;
    dialog.m_tTime1 = properties.time1;
    dialog.m_tTime2 = properties.time2;
    dialog.m_dPrice1 = properties.price1;
    dialog.m_dPrice2 = properties.price2;
    dialog.m_color = properties.color;
    dialog.m_nPeriodCode = m_periodCode();
    if (dialog.DoModal() != IDOK)
        return false;
    properties.time1 = dialog.m_tTime1;
    properties.time2 = dialog.m_tTime2;
    properties.price1 = dialog.m_dPrice1;
    properties.price2 = dialog.m_dPrice2;
    properties.color = dialog.m_color;
    return true;
}

void ChartPageDrawing::ShowPalette()
{
    if (m_pPage == nullptr)
        return;
    if (m_palette.GetSafeHwnd() == nullptr) {
        // Made (and its pictures read) the first time it is asked for: most pages never show it.
        if (!m_palette.Create(CDlgDrawTool::IDD, m_pPage))
            return;
        m_palette.ShowWindow(SW_HIDE);
        // The first time it opens beside the title bar's palette button, or at the page's
        // top-right corner when the title bar is hidden.
        const CRect anchor = m_paletteAnchor ? m_paletteAnchor() : CRect();
        CRect palette;
        m_palette.GetWindowRect(&palette);
        CPoint place(anchor.right, anchor.top);
        if (anchor.IsRectEmpty()) {
            CRect page;
            m_pPage->GetWindowRect(&page);
            place = CPoint(page.right - palette.Width(), page.top);
        }
        place = KeptInside(place, palette.Size(), GetWorkArea());
        m_palette.SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_palette.ShowWindow(SW_SHOW);
    TellPaletteShown();
}

bool ChartPageDrawing::IsPaletteShown() const
{
    // The palette's own flag: it stays shown while the page is merely at the back.
    return m_palette.GetSafeHwnd() != nullptr && (m_palette.GetStyle() & WS_VISIBLE) != 0;
}

void ChartPageDrawing::TellPaletteShown() const
{
    if (m_paletteShown)
        m_paletteShown();
}

void ChartPageDrawing::OnPageHidden()
{
    if (m_palette.GetSafeHwnd() != nullptr && m_palette.IsWindowVisible()) {
        m_palette.ShowWindow(SW_HIDE);
        TellPaletteShown();
    }
}

void ChartPageDrawing::LoadIntradayAndTickLines(int codeId)
{
    ForToolsOf({ChartKind::Intraday, ChartKind::Tick}, [codeId](CDrawLineCtrl& tool) { tool.LoadLines(codeId); });
}

void ChartPageDrawing::ApplyTheme()
{
    if (m_palette.GetSafeHwnd() != nullptr)
        m_palette.ApplyTheme();
    // The lines' files do not depend on the theme. The K-line texts and arrows are mixed with the
    // new background when they are painted again; the intraday and tick texts keep a mixed colour.
    ForToolsOf({ChartKind::Intraday, ChartKind::Tick}, [](CDrawLineCtrl& tool) { tool.RefreshDisplayColours(); });
    m_chart.Redraw();
}

void ChartPageDrawing::ReloadTexts()
{
    if (m_palette.GetSafeHwnd() == nullptr)
        return;
    m_palette.LoadTipTexts();
    m_palette.Invalidate(TRUE);
}

} // namespace pxr9::kline
