#include "trading/TradeMsgCenter.h"

#include "platform/core/Messages.h"
#include "trading/TradeMessages.h"

CTradeMsgCenter* CTradeMsgCenter::GetInstance()
{
    static CTradeMsgCenter centre;
    return &centre;
}

void CTradeMsgCenter::AddWnd(HWND hWnd)
{
    m_subscribers.push_back(hWnd);
}

void CTradeMsgCenter::SendLastMsg() const
{
    if (m_history.empty())
        return;
    // The subscribers get a copy: a handler may clear the history while the message is out.
    const TradeMsgInfo message = m_history.back();
    const std::vector<HWND> subscribers = m_subscribers;
    for (const HWND subscriber : subscribers) {
        if (::IsWindow(subscriber))
            ::SendMessage(subscriber, WM_TRADE_MSG, reinterpret_cast<WPARAM>(&message), 0);
    }
}
