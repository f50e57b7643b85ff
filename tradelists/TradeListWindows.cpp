#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

TradeListWindows::TradeListWindows() : TradeListWindows(std::make_unique<pxr9::orders::ModuleTradeDialogSession>()) {}

TradeListWindows::TradeListWindows(std::unique_ptr<pxr9::orders::ITradeDialogSession> session)
    : m_session(std::move(session))
{
    orders::OrderDialogSession orderSession = orders::OrderDialogSession::FromTradeModule();
    orderSession.showPanelTab = [this](trading::session::PanelTab tab) { SelectPanelTab(tab); };
    m_order.SetSession(std::move(orderSession));
}

void TradeListWindows::CreateAll(HWND host)
{
    CWnd* parent = CWnd::FromHandle(host);
    if (m_panel.GetSafeHwnd() == nullptr)
        m_panel.CreatePanel(parent);
    if (m_close.GetSafeHwnd() == nullptr)
        m_close.CreateHidden(parent);
    if (m_stop.GetSafeHwnd() == nullptr)
        m_stop.CreateHidden(parent);
    if (m_order.GetSafeHwnd() == nullptr)
        m_order.CreateHidden(parent);
    if (m_flash.GetSafeHwnd() == nullptr)
        m_flash.CreateHidden(parent);
    if (m_waiting.GetSafeHwnd() == nullptr)
        m_waiting.CreateHidden(parent);
    if (m_tradeSetting.GetSafeHwnd() == nullptr)
        m_tradeSetting.CreateHidden(parent);
}

void TradeListWindows::DestroyAll()
{
    for (CWnd* window : std::initializer_list<CWnd*>{&m_flash, &m_waiting, &m_tradeSetting, &m_order, &m_stop,
                                                     &m_close, &m_panel})
        if (window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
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

void TradeListWindows::CloseAll()
{
    HideStopDialog();
    if (m_flash.GetSafeHwnd() != nullptr)
        m_flash.ShowWindow(SW_HIDE);
}

void TradeListWindows::ApplyLanguage()
{
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.TitleStrip().Invalidate(TRUE);
    m_order.UpdateCaption();
    m_flash.ApplyLanguage();
    m_tradeSetting.ApplyLanguage();
    if (HasClose())
        m_close.ReloadTexts();
    if (HasStopDialog())
        m_stop.UpdateTexts();
}

void TradeListWindows::ApplySkin()
{
    if (m_panel.GetSafeHwnd() != nullptr) {
        m_panel.TitleStrip().ApplySkin();
        m_panel.Invalidate(TRUE);
    }
    m_order.ApplyTheme();
    m_flash.ApplySkin();
    m_tradeSetting.ApplySkin();
    if (HasClose())
        m_close.ApplyTheme();
    if (HasStopDialog())
        m_stop.UpdateThemeImages();
}

void TradeListWindows::ApplyTimeZone()
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.Invalidate(FALSE);
    if (HasClose())
        m_close.Invalidate(FALSE);
    if (HasStopDialog())
        m_stop.Invalidate(FALSE);
}

void TradeListWindows::SetTopMost(bool on)
{
    for (CWnd* window : {static_cast<CWnd*>(&m_order), static_cast<CWnd*>(&m_close), static_cast<CWnd*>(&m_stop)})
        if (window->GetSafeHwnd() != nullptr)
            window->SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- The session's close and stop-loss/take-profit windows ------------------------------------------

bool TradeListWindows::IsStopOpen() const
{
    return HasStopDialog() && m_stop.IsWaiting();
}

bool TradeListWindows::IsCloseOpen() const
{
    return HasClose() && m_close.IsWaiting();
}

void TradeListWindows::RaiseStop()
{
    if (!HasStopDialog())
        return;
    m_stop.ShowWindow(SW_SHOW);
    m_stop.BringWindowToTop();
}

void TradeListWindows::RaiseClose()
{
    if (HasClose())
        m_close.ShowDialog();
}

void TradeListWindows::OpenStopForPosition(const PXR9_CHICANG_INDENT& row, int mode)
{
    if (!HasStopDialog())
        return;
    m_stop.LoadPosition(row, mode);
    m_stop.ShowForPosition(mode);
}

void TradeListWindows::OpenCloseForPosition(const PXR9_CHICANG_INDENT& row)
{
    ClosePosition(row, false, 0);
}

void TradeListWindows::ClosePosition(const PXR9_CHICANG_INDENT& row, bool autoSubmit, double price)
{
    if (!HasClose())
        return;
    m_close.LoadPositions(&row, 0, autoSubmit ? 0 : 1, price);
    m_close.ShowDialog();
}

void TradeListWindows::SetStopLevels(const PXR9_CHICANG_INDENT& row)
{
    OpenStopForPosition(row, CDlgSettingStopLoseWin::kOwnLevels);
}

bool TradeListWindows::IsCloseDialogVisible() const
{
    return HasClose() && (m_close.IsWindowVisible() || m_close.ExpectsAnswer());
}

std::optional<pxr9::trading::WaitingOrder> TradeListWindows::CloseWaitingOrder() const
{
    return HasClose() ? m_close.WaitingOrder() : std::nullopt;
}

std::optional<_st_Data2_Pos> TradeListWindows::CloseDialogPosition() const
{
    return HasClose() ? m_close.ShownPosition() : std::nullopt;
}

void TradeListWindows::SetCloseDialogPosition(const _st_Data2_Pos& position)
{
    if (HasClose())
        m_close.SetShownPosition(position);
}

void TradeListWindows::SetCloseDialogCopy(const PXR9_DATA_ORDER& order)
{
    if (HasClose())
        m_close.SetCloseCopy(order);
}

void TradeListWindows::ShowCloseDeal(const PXR9_DATA_DEAL& deal)
{
    if (HasClose())
        m_close.ShowCloseDeal(deal);
}

void TradeListWindows::OnCloseSuccess(const _st_Data2_Pos* position, int result)
{
    if (HasClose())
        m_close.OnCloseSuccess(position, result);
}

void TradeListWindows::RefreshClosePositions(const QuoteRecord& quote, const CString& symbolName)
{
    if (HasClose())
        m_close.RefreshPositions(quote, symbolName);
}

bool TradeListWindows::IsStopDialogVisible() const
{
    return HasStopDialog() && (m_stop.IsWindowVisible() || m_stop.ExpectsAnswer());
}

CString TradeListWindows::StopDialogPositionText() const
{
    return HasStopDialog() ? m_stop.PositionText() : CString();
}

void TradeListWindows::HideStopDialog()
{
    if (HasStopDialog())
        m_stop.ShowWindow(SW_HIDE);
}

void TradeListWindows::OnSetSuccess(const _st_Data2_Pos* position, int result)
{
    if (HasStopDialog())
        m_stop.OnSetSuccess(position, result);
}

void TradeListWindows::RefreshStopQuote(const QuoteRecord& quote, const CString& symbolName)
{
    if (HasStopDialog())
        m_stop.RefreshQuote(&quote, symbolName);
}

// --- The order dialog ---------------------------------------------------------------------------

bool TradeListWindows::IsOrderDialogVisible() const
{
    return m_order.GetSafeHwnd() != nullptr && (m_order.IsWindowVisible() || m_order.IsRouted());
}

std::optional<pxr9::trading::WaitingOrder> TradeListWindows::OrderDialogWaitingOrder() const
{
    return m_order.WaitingOrder();
}

void TradeListWindows::OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result)
{
    m_order.OnMarketOrderSuccess(row, result);
}

void TradeListWindows::OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify)
{
    m_order.OnPendOrderSuccess(order, result, modify);
}

void TradeListWindows::SetOrderDialogCopy(const PXR9_DATA_ORDER& order)
{
    m_order.SetServerCopy(order);
}

void TradeListWindows::UpdateMargin()
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.UpdateMargin();
}

void TradeListWindows::RefreshOrderQuote(const QuoteRecord& quote, const CString&)
{
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.RefreshQuote(quote);
}

bool TradeListWindows::IsOrderOpen() const
{
    return m_order.GetSafeHwnd() != nullptr && m_order.IsWaiting();
}

void TradeListWindows::RaiseOrder()
{
    if (m_order.GetSafeHwnd() == nullptr)
        return;
    m_order.ShowWindow(SW_SHOW);
    m_order.BringWindowToTop();
}

void TradeListWindows::OpenOrder(const pxr9::trading::session::OrderWndParam& param)
{
    if (m_order.SetSymbol(&param) == 0)
        return;
    m_order.BringWindowToTop();
    m_order.StartFocusTimer();
}

void TradeListWindows::OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode)
{
    if (m_order.GetSafeHwnd() == nullptr || m_order.IsWaiting())
        return;
    m_order.SetOrder(&order, mode);
    m_order.BringWindowToTop();
    m_order.StartFocusTimer();
}

void TradeListWindows::ModifyOrder(const PXR9_DATA_ORDER& order)
{
    OpenOrderForPending(order, -1);
}

void TradeListWindows::ClearOrderProducts()
{
    m_order.ClearProducts();
}

void TradeListWindows::RefreshNames()
{
    m_order.UpdateCaption();
}

// --- The flash-order popup, the waiting window and the trade settings ------------------------------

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
