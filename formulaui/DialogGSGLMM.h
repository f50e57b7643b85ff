#pragma once
// CDialogGSGLMM: the password prompt of a protected formula. It ends with IDOK only when the typed
// password equals the expected one exactly (letter case counts); a wrong one is refused with a
// message and the focus goes back to the box. Keeps the system look. Modal, UI thread.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDialogGSGLMM final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 154;
    static constexpr UINT kPasswordId = 1000;
    static constexpr UINT kLabelId = 2049;

    explicit CDialogGSGLMM(CWnd* parent = nullptr);
    ~CDialogGSGLMM() override;

    // The formula's password, set by the caller; never shown or logged.
    CString m_strExpected;
    // What was typed, read at OK.
    CString m_strTyped;

    [[nodiscard]] CEdit& PasswordBox() { return m_passwordBox; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    CStatic m_label;
    CEdit m_passwordBox;
    CButton m_ok;
    CButton m_cancel;
};
