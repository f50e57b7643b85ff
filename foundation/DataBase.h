#pragma once
// CDataBase: the base of every store of the terminal (the market-data stores, the configuration
// CConfig, the per-user settings CUserUsageHabit, the language object). It offers two life-cycle
// operations and a list of windows to tell about changes: a store that changes posts
// WM_DATA_NOTIFY (wParam = change kind, lParam = an id) to every registered window, which then
// copies what it needs out of the store under the store's own lock.
//
// The window list has a lock of its own, so a window may register on the UI thread while a
// library thread walks the list to notify. The destructor is protected and not virtual: every
// store is destroyed through its own type.

#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"

#include <list>
#include <mutex>

// The program-wide change notification: wParam the change kind, lParam as the kind defines. Always
// posted, never sent; posted from the UI thread and from the download libraries' threads.
inline constexpr UINT WM_DATA_NOTIFY = WM_USER + 1;

class CDataBase
{
public:
    // Prepares the store after creation; the base does nothing and succeeds.
    virtual bool Init() { return true; }
    // Empties the store's data; the base does nothing.
    virtual void Clear() {}

    // Appends the window to the list (duplicates are kept, as each registration is one listener).
    void AddWnd(HWND hWnd);
    // Takes every registration of the window off the list; windows call it when they go.
    void RemoveWnd(HWND hWnd);
    // Posts WM_DATA_NOTIFY(kind, lParam) to every listed window in registration order. A window
    // that no longer exists is dropped from the list, so a window that went without RemoveWnd costs
    // one failed post, not one per notification for ever.
    void NotifyWnds(WPARAM kind, LPARAM lParam) const;
    // The same for a notice whose handler reads the store's newest state (a live update of one
    // code): a window that has the same notice still waiting gets no second one, as the waiting
    // one, handled later, reads everything the repeat stood for. A busy feed thus costs the UI
    // thread one notice per window, kind and code per turn, not one per quote.
    void NotifyWndsCoalesced(WPARAM kind, LPARAM lParam) const;

protected:
    CDataBase() = default;
    ~CDataBase() = default;
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

private:
    template <class Post>
    void PostToWnds(Post post) const;

    mutable std::mutex m_wndLock;   // guards m_wnds only
    mutable std::list<HWND> m_wnds; // registration order; NotifyWnds prunes windows that are gone
};
