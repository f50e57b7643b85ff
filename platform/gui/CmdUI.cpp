/*
 * Carries an update request to a command target and applies the handler's answers to a menu item
 * or a window. When both are set, the menu item takes them.
 */
#include "platform/gui/CmdUI.h"

#include "platform/gui/Button.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu != nullptr) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther != nullptr) {
        m_pOther->EnableWindow(on);
    }
    // Tells DoUpdate that the enabled state has been decided, so its fallback leaves it alone.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int state)
{
    if (m_pMenu != nullptr) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (state != 0 ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR text)
{
    if (m_pMenu != nullptr) {
        // ModifyMenu replaces the item's flags together with its text, so the grayed and checked
        // bits are read first and passed back in.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), m_nID, text);
    } else if (m_pOther != nullptr) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (target == nullptr) {
        return FALSE;
    }
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // A non-null query makes OnCmdMsg report whether a command handler exists without running
        // the command.
        AFX_CMDHANDLERINFO query;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &query));
    }
    return handled;
}
