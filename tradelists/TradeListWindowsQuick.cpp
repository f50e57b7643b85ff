// The flash-order popup, the waiting window and the trade settings window among the hosted trade
// windows.

#include "tradelists/TradeListWindows.h"

namespace pxr9::tradelists {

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
    // The store was re-initialised: the account pane shows nothing of the account before.
    m_account.UpdateAccount();
}

void TradeListWindows::ShowTradeSettings()
{
    m_tradeSetting.ShowCentred();
}

} // namespace pxr9::tradelists
