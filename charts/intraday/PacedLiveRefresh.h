#pragma once
// The live refreshes of a window's charts or lists, paced on one timer of the window that owns
// them (LiveRefreshPacer): a quote's notice either refreshes at once or waits for the timer, and
// the owner hands its WM_TIMER of that id here. A notice for a code the owner does not pace (a
// full refresh) says so with Forget. UI thread.

#include "charts/intraday/LiveRefreshPacer.h"
#include "platform/gui/Wnd.h"

#include <functional>

namespace pxr9::intraday {

class PacedLiveRefresh final
{
public:
    // Re-reads the code's data and repaints what changed.
    using Refresh = std::function<void(int codeId)>;

    PacedLiveRefresh(CWnd& owner, UINT_PTR timerId, Refresh refresh);
    PacedLiveRefresh(const PacedLiveRefresh&) = delete;
    PacedLiveRefresh& operator=(const PacedLiveRefresh&) = delete;

    // A live quote of the code: refreshed now when the interval since the last refresh is over,
    // else when it is.
    void Hold(int codeId);
    // The owner's timer: true when it was this one's. A window at the back (`active` false)
    // drops what was held: it reads everything anew when it comes forward.
    bool OnTimer(UINT_PTR timerId, bool active);
    // A full refresh read every code.
    void Forget() { m_pacer.Forget(); }

private:
    void RunDue();

    CWnd& m_owner;
    UINT_PTR m_timerId;
    Refresh m_refresh;
    LiveRefreshPacer m_pacer;
    bool m_timerSet = false;
};

} // namespace pxr9::intraday
