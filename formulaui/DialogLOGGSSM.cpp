/*
 * Shows a multi-line text for editing or just for reading, under one of two captions. OnInitDialog
 * reads the text, the caption choice and the read-only setting once, so the caller must set them
 * before the dialog runs. Only OnOK copies the box's content back to m_strText.
 */
#include "formulaui/DialogLOGGSSM.h"

#include "ui/LangPublic.h"
using namespace pxr9::formulaui;

namespace {

constexpr UINT kParamNotesCaptionText = 16080;
constexpr UINT kExplanationCaptionText = 16096;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;

constexpr int kClientWidth = 420;
constexpr int kClientHeight = 250;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;

} // namespace

CDialogLOGGSSM::CDialogLOGGSSM(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent)
{
    // Routes the messages of the two skin buttons to the usual OK and Cancel handlers.
    MapMessage(WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
}

BOOL CDialogLOGGSSM::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    const int buttonTop = kClientHeight - kMargin - kButtonHeight;
    // With ES_WANTRETURN, Enter starts a new line in the text instead of pressing the default
    // button.
    m_textBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                         ES_AUTOVSCROLL,
                     CRect(kMargin, kMargin, kClientWidth - kMargin, buttonTop - kMargin), this, kTextId);
    m_textBox.SetFont(&m_font);
    // This blocks typing only; the SetWindowText call below still fills the box.
    if (m_bReadOnly != 0) {
        m_textBox.SetReadOnly(TRUE);
    }
    m_textBox.SetWindowText(m_strText);
    // A caption value other than kExplanationCaption gives the parameter notes caption.
    SetWindowText(LoadLangText(m_nCaption == kExplanationCaption ? kExplanationCaptionText : kParamNotesCaptionText));
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    const int okLeft = cancelLeft - kButtonGap - kButtonWidth;
    CreateSkinButton(m_ok, kOkText, CRect(okLeft, buttonTop, okLeft + kButtonWidth, buttonTop + kButtonHeight), IDOK,
                     WM_FORMULA_OK);
    CreateSkinButton(m_cancel, kCancelText,
                     CRect(cancelLeft, buttonTop, cancelLeft + kButtonWidth, buttonTop + kButtonHeight), IDCANCEL,
                     WM_FORMULA_CANCEL);
    return TRUE;
}

void CDialogLOGGSSM::OnOK()
{
    // The text must be fetched before the dialog ends, because the caller reads m_strText
    // afterwards.
    m_textBox.GetWindowText(m_strText);
    EndDialog(IDOK);
}
