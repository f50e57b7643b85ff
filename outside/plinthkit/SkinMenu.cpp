/*
 * Shows the caller's menu with TPM_RETURNCMD removed, so the choice arrives as WM_COMMAND, not as
 * the return value.
 */
#include "outside/plinthkit/SkinMenu.h"

#include "platform/gui/Wnd.h"

BOOL CSkinMenu::TrackPopupSkinMenu(UINT flags, int x, int y, CWnd* parent, LPCRECT rect)
{
    if (m_menu.m_hMenu == nullptr || parent == nullptr)
        return FALSE;
    return m_menu.TrackPopupMenu((flags & ~TPM_RETURNCMD) | TPM_RIGHTBUTTON, x, y, parent, rect);
}
