/*
 * Carries what the user types or picks in the box to its owner. OnChildNotify receives the box's
 * own notifications: an edit change is judged by DecideTradeComboEdit and the decision is carried
 * out here, while a selected item is taken without that check. Both paths share m_strLastText, the
 * text a refused edit returns to, and ShowText, whose flag marks the box's own writes.
 */
#include "ui/TradeCombobox.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Rgn.h"

CTradeCombobox::CTradeCombobox() = default;
CTradeCombobox::~CTradeCombobox() = default;

void CTradeCombobox::SetColors(COLORREF background, COLORREF text, COLORREF frame)
{
    m_crBackground = background;
    m_crText = text;
    m_crFrame = frame;
    ApplySkin();
}

void CTradeCombobox::SetSkinned(bool skinned)
{
    m_bSkinned = skinned;
    ApplySkin();
}

void CTradeCombobox::ApplySkin()
{
    SetFieldColours(m_bSkinned ? std::optional(FieldColours{m_crBackground, m_crText, m_crFrame}) : std::nullopt);
}

void CTradeCombobox::RestoreText()
{
    ShowText(m_strLastText);
}

void CTradeCombobox::ShowText(const CString& text)
{
    // The flag is up only during the write, so that OnEditChange can tell a text put in by the box
    // from one typed by the user.
    m_bSettingText = true;
    SetWindowText(text);
    m_bSettingText = false;
}

bool CTradeCombobox::IsCharAllowed(wchar_t character) const
{
    return pxr9::ui::IsTradeComboCharAllowed(character, m_rules);
}

void CTradeCombobox::Notify()
{
    // A nonzero change message takes precedence over the handler here, whereas OnSelectionChange
    // asks for the handler first. The message is posted, so the parent gets it later from its
    // queue.
    if (m_nChangeMessage != 0) {
        if (CWnd* parent = GetParent()) {
            parent->PostMessage(m_nChangeMessage, 0, 0);
        }
    } else if (m_pHandler != nullptr) {
        m_pHandler->OnComboChanged(static_cast<UINT>(GetDlgCtrlID()));
    }
}

void CTradeCombobox::Reject()
{
    RestoreText();
    Refresh();
}

void CTradeCombobox::Refresh()
{
    // Windows programs flick such a box off and on to redraw it; here that would move the focus
    // away and end an in-place edit, so the box is only repainted.
    Invalidate();
}
void CTradeCombobox::OnEditChange()
{
    using Action = pxr9::ui::TradeComboDecision::Action;
    // With the filter on, the box's own write must not be judged again or replace m_strLastText.
    if (m_rules.numeric && m_bSettingText) {
        SetFocus();
        return;
    }
    CString text;
    GetWindowText(text);
    const pxr9::ui::TradeComboDecision decision = pxr9::ui::DecideTradeComboEdit(text, m_rules);
    switch (decision.action) {
    case Action::Notify:
        // With the filter off, typing leaves m_strLastText as it was.
        if (m_rules.numeric) {
            m_strLastText = decision.text;
        }
        Notify();
        break;
    case Action::Reject:
        Reject();
        break;
    case Action::RejectThenFocus:
        Reject();
        SetFocus();
        break;
    case Action::RestoreOnly:
        RestoreText();
        break;
    case Action::ShowAndNotify:
    case Action::ShowSilently:
        // The text is stored and shown before Notify, so a handler that reads the box finds the
        // corrected text, such as "5" after "05" was typed.
        m_strLastText = decision.text;
        ShowText(decision.text);
        Refresh();
        if (decision.action == Action::ShowAndNotify) {
            Notify();
        }
        break;
    }
}

bool CTradeCombobox::OnSelectionChange()
{
    const int selected = GetCurSel();
    // Windows sends CBN_SELCHANGE before the edit field shows the new item, so the item is put
    // there first and then read back as the accepted text. Without a selection (-1) the text stays
    // as it is, but the owner is still told.
    if (selected >= 0) {
        CString item;
        GetLBText(selected, item);
        ShowText(item);
        GetWindowText(m_strLastText);
    }
    if (m_pHandler != nullptr) {
        m_pHandler->OnComboChanged(static_cast<UINT>(GetDlgCtrlID()));
        return false;
    }
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(m_nChangeMessage, 0, 0);
    }
    return true;
}

BOOL CTradeCombobox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case CBN_EDITCHANGE:
            OnEditChange();
            return TRUE;
        case CBN_SELCHANGE:
            // TRUE ends the notification here and FALSE lets the parent have it too, hence the
            // inversion.
            return OnSelectionChange() ? FALSE : TRUE;
        default:
            break;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CTradeCombobox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The second press of a double click arrives as WM_LBUTTONDBLCLK, so both messages have to be
    // swallowed.
    if (!m_bClickable && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) {
        *pResult = 0;
        return TRUE;
    }
    return CComboBox::OnWndMsg(message, wParam, lParam, pResult);
}

void CTradeCombobox::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    if (m_pHandler != nullptr) {
        m_pHandler->OnComboKillFocus(static_cast<UINT>(GetDlgCtrlID()));
    }
}

void CTradeCombobox::DrawArrow(CDC& dc, const CRect& rect, COLORREF fill, COLORREF frame)
{
    const POINT corners[3] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left + (rect.right - rect.left) / 2, rect.bottom}};
    CRgn triangle;
    triangle.CreatePolygonRgn(corners, 3, 1);
    CBrush fillBrush(fill);
    CBrush frameBrush(frame);
    dc.FillRgn(&triangle, &fillBrush);
    dc.FrameRgn(&triangle, &frameBrush, 1, 1);
}
