#pragma once
// CCmdUI: one update request for a command, sent as CN_UPDATE_COMMAND_UI through the command
// route. The handler enables, checks or renames the command's user interface: a menu item (by its
// position in m_pMenu) or a window such as a dialog button (m_pOther).

#include "platform/core/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI
{
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked on a menu item).
    virtual void SetCheck(int state = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    // Lets the route go on after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the request to the target. When no update handler exists and disableIfNoHandler is
    // set, the item is disabled unless the target has a command handler for it. TRUE when an
    // update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};
