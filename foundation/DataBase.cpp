/*
 * Notifies from a copy of the window list: the lock is held to copy it and again to remove windows
 * whose post failed, but not while posting. Registration thus never waits for a post, and a window
 * removed in between may still get one message.
 */
#include "foundation/DataBase.h"

#include "platform/core/CoalescedPost.h"

#include <vector>

void CDataBase::AddWnd(HWND hWnd)
{
    const std::lock_guard lock(m_wndLock);
    m_wnds.push_back(hWnd);
}

void CDataBase::RemoveWnd(HWND hWnd)
{
    const std::lock_guard lock(m_wndLock);
    m_wnds.remove(hWnd);
}

template <class Post>
void CDataBase::PostToWnds(Post post) const
{
    std::vector<HWND> targets;
    {
        const std::lock_guard lock(m_wndLock);
        targets.assign(m_wnds.begin(), m_wnds.end());
    }
    std::vector<HWND> gone;
    for (HWND hWnd : targets) {
        if (!post(hWnd)) {
            gone.push_back(hWnd);
        }
    }
    if (!gone.empty()) {
        const std::lock_guard lock(m_wndLock);
        for (HWND hWnd : gone) {
            // A window listed twice can be in gone twice; the first removal takes both entries and
            // the second finds nothing.
            m_wnds.remove(hWnd);
        }
    }
}

void CDataBase::NotifyWnds(WPARAM kind, LPARAM lParam) const
{
    PostToWnds([&](HWND hWnd) { return PostMessage(hWnd, WM_DATA_NOTIFY, kind, lParam); });
}

void CDataBase::NotifyWndsCoalesced(WPARAM kind, LPARAM lParam) const
{
    PostToWnds([&](HWND hWnd) { return PostCoalescedMessage(hWnd, WM_DATA_NOTIFY, kind, lParam); });
}
