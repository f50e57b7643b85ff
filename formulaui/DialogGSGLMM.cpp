/*
 * Asks for a password and compares the input with the text in m_strExpected, which the caller sets
 * before running the dialog. The template carries only the size; the controls are created in
 * OnInitDialog. OnOK either ends the dialog with IDOK or keeps it open for another try.
 */
#include "formulaui/DialogGSGLMM.h"

#include "formulaui/FormulaSkinDialog.h"
#include "ui/ShellServices.h"
#include "ui/LangPublic.h"

namespace {

constexpr UINT kCaptionText = 16416;
constexpr UINT kLabelText = 16420;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;
constexpr UINT kWrongPasswordText = 18708;

constexpr CSize kClientSize(260, 120);
constexpr int kMargin = 14;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;

} // namespace

CDialogGSGLMM::CDialogGSGLMM(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kClientSize;
    SetDialogTemplate(dialogTemplate);
}

CDialogGSGLMM::~CDialogGSGLMM()
{
    m_strTyped.Empty();
}

BOOL CDialogGSGLMM::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    const int width = kClientSize.cx - 2 * kMargin;
    m_label.Create(LoadLangText(kLabelText), WS_CHILD | WS_VISIBLE | SS_LEFT,
                   CRect(kMargin, kMargin, kMargin + width, kMargin + 18), this, kLabelId);
    m_passwordBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                         CRect(kMargin, kMargin + 22, kMargin + width, kMargin + 44), this, kPasswordId);
    // The buttons start at 120 - 14 - 24 = 82; from the right edge, Cancel starts at 174 and OK at
    // 92.
    const int buttonTop = kClientSize.cy - kMargin - kButtonHeight;
    const int cancelLeft = kClientSize.cx - kMargin - kButtonWidth;
    const int okLeft = cancelLeft - 10 - kButtonWidth;
    // The default button style lets Enter in the password box act as OK.
    m_ok.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                CRect(okLeft, buttonTop, okLeft + kButtonWidth, buttonTop + kButtonHeight), this, IDOK);
    m_cancel.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    CRect(cancelLeft, buttonTop, cancelLeft + kButtonWidth, buttonTop + kButtonHeight), this, IDCANCEL);
    // Possible only once the box exists. Returning TRUE below would let the dialog set the focus
    // itself and override this call.
    m_passwordBox.SetFocus();
    return FALSE; // the focus is in the password box
}

void CDialogGSGLMM::OnOK()
{
    m_passwordBox.GetWindowText(m_strTyped);
    if (m_strTyped != m_strExpected) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kWrongPasswordText), MB_OK | MB_ICONWARNING);
        m_passwordBox.SetFocus();
        // Selects the whole input, so the next typing replaces the wrong password instead of
        // adding to it.
        m_passwordBox.SetSel(0, -1);
        return;
    }
    EndDialog(IDOK);
}
