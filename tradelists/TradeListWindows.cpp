#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

void TradeListWindows::CreateAll(HWND host)
{
    if (m_panel.GetSafeHwnd() == nullptr)
        m_panel.CreatePanel(CWnd::FromHandle(host));
}

void TradeListWindows::DestroyAll()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.DestroyWindow();
}

bool TradeListWindows::IsPanelVisible() const
{
    return m_panel.GetSafeHwnd() != nullptr && m_panel.IsWindowVisible();
}

void TradeListWindows::ShowPanelCentred()
{
    CentrePanel();
    ShowPanel();
    BringPanelToTop();
}

void TradeListWindows::CentrePanel()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.CenterWindow();
}

void TradeListWindows::ShowPanel()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.ShowWindow(SW_SHOW);
}

void TradeListWindows::BringPanelToTop()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.BringWindowToTop();
}

void TradeListWindows::RestorePanelFloatSize()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.RestoreFloatSize();
}

void TradeListWindows::ApplyLanguage()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.TitleStrip().Invalidate(TRUE);
}

void TradeListWindows::ApplySkin()
{
    if (m_panel.GetSafeHwnd() == nullptr)
        return;
    m_panel.TitleStrip().ApplySkin();
    m_panel.Invalidate(TRUE);
}

} // namespace pxr9::tradelists
