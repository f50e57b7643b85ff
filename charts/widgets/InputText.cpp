/*
 * Builds the text dialog's controls in code and carries the user's input back into the public
 * members. The members seed the controls when the dialog opens; the text is read back on OK, while
 * font and colour are taken over as soon as the font chooser is confirmed.
 */
#include "charts/widgets/InputText.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/FontDialog.h"

namespace {

constexpr UINT kCaptionText = 19900;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;
constexpr UINT kFontText = 26532;

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id, 1);
}

} // namespace

CInputText::CInputText() : CDialog(IDD, nullptr)
{
    // Only size and caption go into the template; the controls are created in OnInitDialog, once
    // there is a window to parent them.
    DialogTemplate layout;
    layout.size = CSize(330, 102);
    layout.caption = Text(kCaptionText);
    SetDialogTemplate(layout);
}

BOOL CInputText::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The template's places, in dialog units 7,15 205x16 and three 50x14 buttons at y 42.
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 24, 318, 50), this,
                  kTextEditId);
    m_edit.SetWindowText(m_strText);
    m_fontButton.Create(Text(kFontText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 68, 85, 91), this,
                        kFontButtonId);
    m_ok.Create(Text(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(141, 68, 216, 91), this,
                IDOK);
    m_cancel.Create(Text(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(243, 68, 318, 91), this, IDCANCEL);
    SetWindowText(Text(kCaptionText));
    m_edit.SetFocus();
    return result;
}

BOOL CInputText::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kFontButtonId) {
        // Handled here and not passed on; all other commands, OK and Cancel among them, go to the
        // base class.
        ChooseFont();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CInputText::ChooseFont()
{
    // CF_EFFECTS is what makes the chooser offer a colour; the current font and colour are its
    // starting values.
    CFontDialog dialog(&m_font, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    dialog.SetColor(m_color);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&m_font);
    m_color = dialog.GetColor();
}

void CInputText::OnOK()
{
    // The text is read before the base class ends the dialog, while the edit control still exists.
    m_edit.GetWindowText(m_strText);
    CDialog::OnOK();
}
