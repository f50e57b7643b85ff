#pragma once
// PasswordBindDialog: a binding dialog that asks for a password: the password edit under the
// prompt and a red status line under it. An empty password (spaces only count as empty) is
// refused in the status line before anything is sent; a failed binding shows its error there,
// selects the typed password and gives the edit the focus, so the user can type again at once.
// Typing clears the status line.

#include "login/windows/BindDialogBase.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

#include <optional>

namespace pxr9::login {

class PasswordBindDialog : public BindDialogBase
{
public:
    static constexpr UINT kPasswordId = 1005;
    static constexpr UINT kStatusId = 2062;

    BOOL OnInitDialog() override;

    [[nodiscard]] CEdit& PasswordEdit() { return m_passwordEdit; }
    [[nodiscard]] const CString& GetStatusText() const { return m_statusText; }
    [[nodiscard]] CStatic& StatusLine() { return m_statusLine; }

protected:
    using BindDialogBase::BindDialogBase;

    // The typed password with the spaces at both ends removed; nothing (after telling the user in
    // the status line) when that leaves it empty.
    [[nodiscard]] std::optional<CString> TakePassword();
    void ShowStatus(const CString& text);
    // A failed binding: its text in the status line, the password selected and focused.
    void ShowFailure(const BindCustomerResult* record);

    void LayoutControls(int width, int height) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
    CEdit m_passwordEdit;
    CStatic m_statusLine;
    CString m_statusText;
    CBrush m_statusBrush;
};

} // namespace pxr9::login
