#pragma once
// BindDialogBase: what the three account binding dialogs share. Each is a small modal dialog that
// the program paints itself: a prompt over the theme's dialog colour, a confirm and a cancel
// button, and the account-combination code the caller gives (4100 to 4114, 0 when none). The
// confirm button starts the login logic's bind request with this dialog as reply window; the
// request's worker posts WM_BIND_REAL_RESULT / WM_BIND_DEMO_RESULT (wParam the result code, 0
// success; lParam an owned BindCustomerResult or 0) back here, and a subclass decides what a
// result means. The final success hands a copy of the record to the result window (the parent
// unless set otherwise) under the same message, and the dialog ends with IDOK; Cancel and Escape
// end it with IDCANCEL, Return does nothing. UI thread only.

#include "login/AccountReplies.h"
#include "login/LoginLogic.h"
#include "login/windows/BindDialogLook.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <memory>

namespace pxr9::login {

class BindDialogBase : public CDialog
{
public:
    static constexpr UINT kConfirmId = 1;
    static constexpr UINT kCancelId = 2011;
    static constexpr UINT WM_BIND_CONFIRM = WM_USER + 111; // the confirm button's click
    static constexpr UINT WM_BIND_CANCEL = WM_USER + 112;  // the cancel button's click

    // The account-combination code of the login logic's lookup (0 when none).
    int m_nStatusCode = 0;

    // Where the final result goes (the parent window when not set).
    void SetResultWindow(HWND window) { m_resultWindow = window; }
    [[nodiscard]] const CString& GetPrompt() const { return m_prompt; }
    [[nodiscard]] const CRect& GetPromptRect() const { return m_promptRect; }
    [[nodiscard]] CPngButtonEx& ConfirmButton() { return m_confirmButton; }
    [[nodiscard]] CPngButtonEx& CancelButton() { return m_cancelButton; }

    BOOL OnInitDialog() override;

protected:
    // The buttons' captions take the colour of the theme slot.
    BindDialogBase(UINT templateId, CWnd* parent, CLoginLogic& logic, CSize size, int captionColour = kBindTextColour);

    // The confirm button was pressed.
    virtual void OnOkButton() = 0;
    // A bind result arrived (record null when none came).
    virtual void OnBindResult(UINT message, WPARAM code, std::unique_ptr<BindCustomerResult> record) = 0;
    // Places the subclass's own controls in the client area of the size.
    virtual void LayoutControls(int width, int height) {}

    void SetPrompt(const CString& prompt);
    void SetDialogSize(CSize size);
    // Starts the login logic's binding of the account with the password (real or demo side).
    void StartBinding(const CString& account, const CString& password, bool real);
    // Hands a copy of the record (when one came) to the result window and ends with IDOK.
    void PassOn(UINT message, const BindCustomerResult* record);

    void OnOK() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;

    CLoginLogic& m_logic;
    CFont m_font;

private:
    CPngButtonEx m_confirmButton;
    CPngButtonEx m_cancelButton;
    CString m_prompt;
    CRect m_promptRect;
    HWND m_resultWindow = nullptr;
    int m_captionColour;
};

// A language text.
[[nodiscard]] CString BindText(UINT id);

} // namespace pxr9::login
