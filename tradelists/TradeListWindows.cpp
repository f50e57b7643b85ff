#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

void TradeListWindows::CreateAll(HWND host)
{
    if (m_panel.GetSafeHwnd() == nullptr)
        m_panel.CreatePanel(CWnd::FromHandle(host));
    if (m_flash.GetSafeHwnd() == nullptr)
        m_flash.CreateHidden(CWnd::FromHandle(host));
    if (m_waiting.GetSafeHwnd() == nullptr)
        m_waiting.CreateHidden(CWnd::FromHandle(host));
    if (m_tradeSetting.GetSafeHwnd() == nullptr)
        m_tradeSetting.CreateHidden(CWnd::FromHandle(host));
}

void TradeListWindows::DestroyAll()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.DestroyWindow();
    for (CWnd* window : std::initializer_list<CWnd*>{&m_flash, &m_waiting, &m_tradeSetting}) {
        if (window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
    }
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
    m_flash.ApplyLanguage();
    m_tradeSetting.ApplyLanguage();
}

void TradeListWindows::ApplySkin()
{
    m_flash.ApplySkin();
    m_tradeSetting.ApplySkin();
    if (m_panel.GetSafeHwnd() == nullptr)
        return;
    m_panel.TitleStrip().ApplySkin();
    m_panel.Invalidate(TRUE);
}

int TradeListWindows::SubmitFlashOrder(const PXR9_DATA_ORDER& order)
{
    return m_flash.Submit(order);
}

std::optional<pxr9::trading::WaitingOrder> TradeListWindows::FlashWaitingOrder() const
{
    return m_flash.FollowedOrder();
}

void TradeListWindows::ShowDealResult(const PXR9_CHICANG_INDENT* row, int result)
{
    m_flash.ShowDealResult(row, result);
}

void TradeListWindows::SetFlashCopy(const PXR9_DATA_ORDER& order)
{
    m_flash.SetAnsweredOrder(order);
}

void TradeListWindows::CloseAll()
{
    if (m_flash.GetSafeHwnd() != nullptr)
        m_flash.ShowWindow(SW_HIDE);
}

void TradeListWindows::ShowWaiting()
{
    m_waiting.ShowCentred();
}

void TradeListWindows::HideWaiting()
{
    if (m_waiting.GetSafeHwnd() != nullptr)
        m_waiting.ShowWindow(SW_HIDE);
}

void TradeListWindows::ResetAccountWindows()
{
    if (m_tradeSetting.GetSafeHwnd() != nullptr)
        m_tradeSetting.ShowWindow(SW_HIDE);
}

void TradeListWindows::ApplyTradeSettings()
{
    if (m_tradeSetting.GetSafeHwnd() != nullptr)
        m_tradeSetting.ShowStoredValues();
}

void TradeListWindows::ShowTradeSettings()
{
    m_tradeSetting.ShowCentred();
}

} // namespace pxr9::tradelists
