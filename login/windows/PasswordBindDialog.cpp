/*
 * Runs the password edit and the status line of a binding dialog. OnInitDialog creates both
 * controls without a size and LayoutControls places them. TakePassword and ShowFailure report
 * through ShowStatus, whose stored text tells OnCommand whether an edit has anything to clear.
 */
#include "login/windows/PasswordBindDialog.h"

#include "foundation/ColorManager.h"

namespace pxr9::login {
namespace {

constexpr UINT kEmptyPasswordText = 16416;
constexpr UINT kBindFailedText = 13583;
constexpr COLORREF kStatusTextColour = RGB(255, 0, 0);

} // namespace

BOOL PasswordBindDialog::OnInitDialog()
{
    BindDialogBase::OnInitDialog();
    m_passwordEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, CRect(), this,
                          kPasswordId);
    m_passwordEdit.SetFont(&m_font);
    m_statusLine.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(), this, kStatusId);
    m_statusLine.SetFont(&m_font);
    m_statusBrush.CreateSolidBrush(CColorManager::GetInstance()->GetColor(kBindBackgroundColour));
    m_passwordEdit.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its own default control.
    return FALSE;
}

void PasswordBindDialog::LayoutControls(int width, int)
{
    // A layout that comes before the edit has a window is skipped, as there is nothing to move
    // yet.
    if (m_passwordEdit.GetSafeHwnd() == nullptr)
        return;
    m_passwordEdit.MoveWindow(20, 80, width - 40, 30);
    m_statusLine.MoveWindow(20, 120, 270, 26);
}

std::optional<CString> PasswordBindDialog::TakePassword()
{
    CString password;
    m_passwordEdit.GetWindowText(password);
    // Only the copy is trimmed; the edit keeps what was typed. A password of three spaces becomes
    // empty and is refused below.
    password.Trim(L' ');
    if (password.IsEmpty()) {
        ShowStatus(BindText(kEmptyPasswordText));
        return std::nullopt;
    }
    return password;
}

void PasswordBindDialog::ShowStatus(const CString& text)
{
    m_statusText = text;
    m_statusLine.SetWindowText(text);
}

void PasswordBindDialog::ShowFailure(const BindCustomerResult* record)
{
    // A transfer that failed or timed out leaves neither a code nor a message: the general text.
    const bool explained = record != nullptr && (!record->errorCode.empty() || !record->errorMessage.empty());
    ShowStatus(explained ? FormatErrorCode(record->errorCode, record->errorMessage) : BindText(kBindFailedText));
    // Selects the whole text, so the next key replaces it, and that change clears the error
    // through OnCommand.
    m_passwordEdit.SetSel(0, -1);
    m_passwordEdit.SetFocus();
}

BOOL PasswordBindDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The check for stored text spares the status line a needless update on every keystroke once
    // it is empty.
    if (LOWORD(wParam) == kPasswordId && HIWORD(wParam) == EN_CHANGE && !m_statusText.IsEmpty())
        ShowStatus(CString());
    return BindDialogBase::OnCommand(wParam, lParam);
}

HBRUSH PasswordBindDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() == m_statusLine.GetSafeHwnd()) {
        pDC->SetTextColor(kStatusTextColour);
        // Without a transparent background the text would be drawn on the device context's own
        // background colour instead of the brush. The brush is a member because the control paints
        // with it after this call returns.
        pDC->SetBkMode(TRANSPARENT);
        return m_statusBrush;
    }
    return BindDialogBase::OnCtlColor(pDC, pWnd, nCtlColor);
}

} // namespace pxr9::login
