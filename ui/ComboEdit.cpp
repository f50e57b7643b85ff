/*
 * An edit control that hands list navigation and finishing keys to the window returned by List(),
 * and ends that list's edit when it loses the focus. Keys it does not forward get the usual CEdit
 * handling.
 */
#include "ui/ComboEdit.h"

#include "ui/InPlaceList.h"

#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"

namespace {

bool IsPagingKey(UINT nChar)
{
    return nChar == VK_PRIOR || nChar == VK_NEXT;
}

bool IsArrowKey(UINT nChar)
{
    return nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
}

// Rebuilds a key message's lParam, repeat count low and flags from bit 16: 1 and 0x50 give
// 0x00500001.
LPARAM KeyParam(UINT nRepCnt, UINT nFlags)
{
    return static_cast<LPARAM>(nRepCnt) | (static_cast<LPARAM>(nFlags) << 16);
}

} // namespace

CWnd* CComboEdit::List() const
{
    CWnd* owner = GetOwner();
    return owner != nullptr ? owner : GetParent();
}

BOOL CComboEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSCHAR) {
        // TRUE stops the message here, so Alt with a character never reaches the edit.
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CComboEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The dropped list is the box's own pop-up: it takes the focus here, never on Windows.
    if (pNewWnd != nullptr && pNewWnd == GetParent()) {
        return;
    }
    // The owner or parent may be another kind of window, which is then left alone.
    if (auto* list = dynamic_cast<CInPlaceList*>(List()); list != nullptr) {
        list->EndEdit();
    }
}

void CComboEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    CWnd* list = List();
    // Plain arrows stay with the edit to move its caret.
    if (list != nullptr && GetDlgCtrlID() == static_cast<int>(kControlId) &&
        (IsPagingKey(nChar) || (control && IsArrowKey(nChar)))) {
        list->SendMessage(WM_KEYDOWN, nChar, KeyParam(nRepCnt, nFlags));
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CComboEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* list = List();
    // Forwarded on release whatever the control ID; the press itself went through OnKeyDown to
    // CEdit.
    if (list != nullptr && (nChar == VK_ESCAPE || nChar == VK_TAB || nChar == VK_RETURN)) {
        list->SendMessage(WM_KEYUP, nChar, KeyParam(nRepCnt, nFlags));
        return;
    }
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}
