#pragma once
// CTradeMsgCenter: the one place that keeps the session's trade messages and hands each new one to
// the windows that show them. The history grows until the session re-initialises; each new message
// is sent (not posted) as WM_TRADE_MSG to every subscriber in registration order, so the record it
// points at lives only while the subscriber handles it. One per process, UI thread only.

#include "platform/core/WinTypes.h"
#include "trading/TradeMsgInfo.h"

#include <vector>

class CTradeMsgCenter final
{
public:
    static CTradeMsgCenter* GetInstance();

    CTradeMsgCenter(const CTradeMsgCenter&) = delete;
    CTradeMsgCenter& operator=(const CTradeMsgCenter&) = delete;

    // Appends a subscriber; a window registered twice receives every message twice.
    void AddWnd(HWND hWnd);
    // A copy of the whole history, oldest first.
    [[nodiscard]] std::vector<TradeMsgInfo> GetMsgList() const { return m_history; }
    void ClearMsgList() { m_history.clear(); }

    void AppendMsg(const TradeMsgInfo& message) { m_history.push_back(message); }
    // Sends the newest message to every subscriber that is still a window; destroyed ones are
    // skipped and kept.
    void SendLastMsg() const;

private:
    CTradeMsgCenter() = default;

    std::vector<TradeMsgInfo> m_history;
    std::vector<HWND> m_subscribers;
};
