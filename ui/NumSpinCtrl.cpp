/*
 * Treats the buddy's text as the value and the control's integer position as something derived
 * from it. An arrow click reads the text, lets m_range compute the next value and writes that back
 * as text. Range and step live in m_range, which can be filled before the window exists.
 */
#include "ui/NumSpinCtrl.h"

#include "ui/NumericText.h"

void CNumSpinCtrl::SetRangeAndStep(double minimum, double maximum, double step)
{
    // m_range keeps the values even when this returns early. That is why OnCreate and
    // PreSubclassWindow call again with the stored ones once there is a window.
    if (!m_range.SetRangeAndStep(minimum, maximum, step) || m_hWnd == nullptr) {
        return;
    }
    SetRange32(0, m_range.PositionCount());
    SyncPosition(GetValue());
}

void CNumSpinCtrl::SetValue(double value)
{
    SetBuddyText(value);
    SyncPosition(value);
}

double CNumSpinCtrl::GetValue() const
{
    CWnd* buddy = GetBuddy();
    if (buddy == nullptr) {
        return 0;
    }
    CString text;
    buddy->GetWindowText(text);
    return pxr9::ui::LeadingNumber(text);
}

void CNumSpinCtrl::SyncPosition(double value)
{
    int position = 0;
    // When the range's ends are equal there is no position to set, and the old one stays.
    if (m_range.PositionOf(value, position)) {
        SetPos32(position);
    }
}

void CNumSpinCtrl::SetBuddyText(double value)
{
    if (CWnd* buddy = GetBuddy()) {
        buddy->SetWindowText(ValueToText(value));
    }
}

CString CNumSpinCtrl::ValueToText(double value)
{
    return pxr9::ui::ShortNumberText(value);
}

int CNumSpinCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CSpinButtonCtrl::OnCreate(lpCreateStruct);
    SetRangeAndStep(m_range.Minimum(), m_range.Maximum(), m_range.StepSize());
    return result;
}

void CNumSpinCtrl::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    SetRangeAndStep(m_range.Minimum(), m_range.Maximum(), m_range.StepSize());
}

BOOL CNumSpinCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The code is checked first because iDelta exists only in this notification.
        if (notify != nullptr && notify->hdr.code == UDN_DELTAPOS) {
            SetBuddyText(m_range.Step(GetValue(), notify->iDelta));
            // UDN_DELTAPOS arrives before the position moves, and 0 lets the move go ahead; so
            // only the text is written above.
            if (pResult != nullptr) {
                *pResult = 0;
            }
            // The parent sees the notification too.
            return FALSE;
        }
    }
    return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
