/*
 * Posts state codes and status texts to the window handed to Arm; before that, both post methods
 * return FALSE and send nothing.
 */
#include "foundation/AppMessenger.h"

#include <memory>

void CAppMessenger::Arm(HWND target, const CString& account)
{
    m_hTarget = target;
    m_nMessage = WM_LOGIN_TRADE_STATE;
    m_strText = account;
}

BOOL CAppMessenger::PostState(WPARAM wParam, LPARAM lParam) const
{
    if (m_hTarget == nullptr || m_nMessage == 0) {
        return FALSE;
    }
    return PostMessage(m_hTarget, m_nMessage, wParam, lParam);
}

BOOL CAppMessenger::PostStatusText(WPARAM wParam, const CString& text) const
{
    if (m_hTarget == nullptr || m_nMessage == 0) {
        return FALSE;
    }
    // The text travels as a separate heap copy, because the target handles the message later, when
    // the caller's string may be gone.
    return pxr9::core::PostPayload(m_hTarget, m_nMessage, wParam, std::make_unique<CString>(text));
}

CAppMessenger* GetAppMessenger()
{
    static CAppMessenger messenger;
    return &messenger;
}
