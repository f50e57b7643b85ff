#include "charts/intraday/PacedLiveRefresh.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pxr9::intraday {

PacedLiveRefresh::PacedLiveRefresh(CWnd& owner, UINT_PTR timerId, Refresh refresh)
    : m_owner(owner), m_timerId(timerId), m_refresh(std::move(refresh))
{
}

void PacedLiveRefresh::Hold(int codeId)
{
    m_pacer.Hold(codeId);
    RunDue();
}

bool PacedLiveRefresh::OnTimer(UINT_PTR timerId, bool active)
{
    if (timerId != m_timerId) {
        return false;
    }
    m_owner.KillTimer(m_timerId);
    m_timerSet = false;
    if (active) {
        RunDue();
    } else {
        m_pacer.Forget();
    }
    return true;
}

void PacedLiveRefresh::RunDue()
{
    const std::int64_t now = core::NowMs();
    for (const int codeId : m_pacer.TakeDue(now)) {
        m_refresh(codeId);
    }
    // Setting a timer wakes the message pump: it is set once for what is held, not per notice.
    const std::optional<std::int64_t> due = m_pacer.DueInMs(now);
    if (due && !m_timerSet) {
        // A timer that could not be set (a window without its handle) is tried again at the next notice.
        m_timerSet = m_owner.SetTimer(m_timerId, static_cast<UINT>(std::max<std::int64_t>(*due, 1)), nullptr) != 0;
    }
}

} // namespace pxr9::intraday
