#include "charts/kline/ChartPageDrawing.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/kline/KLineWnd.h"
#include "charts/widgets/DlgDrawlineProprety.h"
#include "charts/widgets/InputText.h"
#include "charts/widgets/TitleWnd.h"
#include "platform/gui/MessageBox.h"
#include "ui/VirtualScreen.h"

using namespace pxr9::drawing;

namespace pxr9::kline {

ChartPageDrawing::ChartPageDrawing(CKLineWnd& chart) : m_chart(chart), m_drawingChart(chart) {}

void ChartPageDrawing::Create(CWnd& page, CVirtualScreen& screen)
{
    m_pPage = &page;
    m_toolTip.Create(&page, TTS_ALWAYSTIP);
    m_toolTip.AddTool(&screen, L"", nullptr, 1);
    for (int pane = 0; pane < static_cast<int>(m_tools.size()); ++pane) {
        m_tools[static_cast<std::size_t>(pane)].SetChart(&m_drawingChart, pane, &m_toolTip);
        m_tools[static_cast<std::size_t>(pane)].SetDialogs(&m_dialogs);
    }
    m_chart.SetDrawLineTools(m_tools.data());
}

void ChartPageDrawing::Destroy()
{
    m_chart.SetDrawLineTools(nullptr);
    if (m_palette.GetSafeHwnd() != nullptr)
        m_palette.DestroyWindow();
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
}

bool ChartPageDrawing::OnCommand(UINT command)
{
    if (command == pxr9::widgets::kCmdDrawingPalette) {
        ShowPalette();
        return true;
    }
    if (command < kCmdDrawFirst || command > kCmdDrawLast)
        return false;
    if (const auto tool = ToolOfCommand(command); tool.has_value()) {
        g_KLineDrawTool = *tool;
        return true;
    }
    switch (command) {
    case kCmdSnailCalendar:
        m_tools[0].ToggleSnailCalendar();
        break;
    case kCmdDeleteSelectedLine:
        for (CKlineDrawLineCtrl& tool : m_tools)
            tool.DeleteSelectedLine();
        break;
    case kCmdSelectedLineProperties:
        if (g_KLineDrawPane >= 0 && g_KLineDrawPane < static_cast<int>(m_tools.size()))
            m_tools[static_cast<std::size_t>(g_KLineDrawPane)].ShowProperties();
        break;
    case kCmdDeleteAllLines:
        for (CKlineDrawLineCtrl& tool : m_tools)
            tool.DeleteAllLines();
        m_chart.Redraw();
        break;
    default:
        break;
    }
    return true;
}

bool ChartPageDrawing::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHART_SHOWTEXT:
        if (const auto text = TakeShowText(lParam); text != nullptr && m_pPage != nullptr)
            MessageBox(m_pPage->GetSafeHwnd(), text->GetString(), L"", MB_OK);
        return true;
    case WM_DRAWLINE_INPUTTEXT:
        if (wParam < m_tools.size())
            m_tools[wParam].EditText();
        return true;
    case WM_DRAWLINE_COLOR:
        for (CKlineDrawLineCtrl& tool : m_tools)
            tool.SetColor(static_cast<COLORREF>(lParam));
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
    dialog.m_nPeriodCode = m_chart.GetKLineType();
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
        CPoint place(anchor.right, anchor.top);
        if (anchor.IsRectEmpty()) {
            CRect page;
            m_pPage->GetWindowRect(&page);
            CRect palette;
            m_palette.GetWindowRect(&palette);
            place = CPoint(page.right - palette.Width(), page.top);
        }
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

void ChartPageDrawing::ApplyTheme()
{
    if (m_palette.GetSafeHwnd() != nullptr)
        m_palette.ApplyTheme();
    // The lines' files do not depend on the theme; the texts and arrows are mixed with the new
    // background when they are painted again.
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
