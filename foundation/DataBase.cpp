#include "foundation/DataBase.h"

#include <vector>

void CDataBase::AddWnd(HWND hWnd)
{
    const std::lock_guard lock(m_wndLock);
    m_wnds.push_back(hWnd);
}

void CDataBase::NotifyWnds(WPARAM kind, LPARAM lParam) const
{
    std::vector<HWND> targets;
    {
        const std::lock_guard lock(m_wndLock);
        targets.assign(m_wnds.begin(), m_wnds.end());
    }
    for (HWND hWnd : targets) {
        PostMessage(hWnd, WM_DATA_NOTIFY, kind, lParam);
    }
}
