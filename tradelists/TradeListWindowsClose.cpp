// The close-position and stop-loss/take-profit dialogs among the hosted trade windows: the
// session's close and stop calls and the panel's row actions that open them.

#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

// "Open" here means waiting for an answer, not being on screen: a dialog that is shown but idle
// gives false. IsStopDialogVisible is the wider test.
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
    // Raising loads nothing, so the dialog comes back with the position and levels it already had.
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
    // When LoadPosition returns false the window is left as it was, hidden or shown. The same mode
    // goes to both steps, so they must not be given different values.
    if (m_stop.LoadPosition(row, mode))
        m_stop.ShowForPosition(mode);
}

void TradeListWindows::OpenCloseForPosition(const PXR9_CHICANG_INDENT& row)
{
    // The session's way in never submits by itself: autoSubmit is false and the price 0, which
    // gives LoadPositions a third argument of 1.
    ClosePosition(row, false, 0);
}

void TradeListWindows::ClosePosition(const PXR9_CHICANG_INDENT& row, bool autoSubmit, double price)
{
    if (!HasClose())
        return;
    // The third argument is the reverse of autoSubmit: true passes 0, false passes 1. Loading
    // comes before ShowDialog, so the dialog appears with this row.
    m_close.LoadPositions(&row, 0, autoSubmit ? 0 : 1, price);
    m_close.ShowDialog();
}

void TradeListWindows::SetStopLevels(const PXR9_CHICANG_INDENT& row)
{
    // Uses the session's own path, so a missing window or a refused load ends the panel's action
    // quietly too.
    OpenStopForPosition(row, CDlgSettingStopLoseWin::kOwnLevels);
}

bool TradeListWindows::IsCloseDialogVisible() const
{
    // ExpectsAnswer is asked only when the window is hidden. The handle test stays first because
    // IsWindowVisible needs a window.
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
    // An empty text can mean that no dialog window exists, so callers cannot take it as proof of
    // an idle dialog.
    return HasStopDialog() ? m_stop.PositionText() : CString();
}

void TradeListWindows::HideStopDialog()
{
    // Hiding keeps the window, so HasStopDialog stays true and a later OnSetSuccess still reaches
    // the dialog.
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

} // namespace pxr9::tradelists
