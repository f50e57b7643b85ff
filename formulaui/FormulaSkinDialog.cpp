/*
 * Gives the formula dialogs one look by painting the client area, colouring the static texts and
 * dressing the push buttons from the current theme. The template is built in code and gets only a
 * size here, so the controls are created at run time. OnInitDialog makes the font and the brush
 * that the buttons and static texts rely on, so it has to run before they are drawn.
 */
#include "formulaui/FormulaSkinDialog.h"

#include "foundation/ColorManager.h"
#include "foundation/ShellColors.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

namespace pxr9::formulaui {

using foundation::ShellColor;

namespace {

// The skinned buttons' PNG resources in the light and the dark theme: normal, pressed and hover.
constexpr UINT kLightButtonPicture = 640;
constexpr UINT kDarkButtonPicture = 645;
constexpr int kButtonPictureStates = 3;

} // namespace

void TellLangText(UINT textId)
{
    ui::ShowMessageDlg(LoadLangText(textId), MB_OK);
}

CFormulaSkinDialog::CFormulaSkinDialog(UINT templateId, CSize clientSize, CWnd* parent) : CDialog(templateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = clientSize;
    SetDialogTemplate(dialogTemplate);
}

COLORREF CFormulaSkinDialog::BackgroundColor()
{
    return foundation::ShellColorOf(ShellColor::DialogBackground, CColorManager::GetInstance()->IsLightTheme());
}

COLORREF CFormulaSkinDialog::TextColor()
{
    return foundation::ShellColorOf(ShellColor::DialogText, CColorManager::GetInstance()->IsLightTheme());
}

BOOL CFormulaSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    // Kept as a member because OnCtlColor hands the brush out and the system still uses it after
    // that call returns.
    m_backgroundBrush.CreateSolidBrush(BackgroundColor());
    return TRUE;
}

void CFormulaSkinDialog::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, BackgroundColor());
}

BOOL CFormulaSkinDialog::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE; // OnPaint fills the whole client area
}

HBRUSH CFormulaSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Only static texts get the theme's colours here; edit boxes, lists and other controls keep
    // what the base class gives them.
    if (nCtlColor != CTLCOLOR_STATIC) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(TextColor());
    pDC->SetBkColor(BackgroundColor());
    // The system fills the control's background with the returned brush, so it needs the dialog's
    // colour for the text to seem to lie directly on the dialog.
    return m_backgroundBrush;
}

void CFormulaSkinDialog::CreateSkinButton(CPngButtonEx& button, UINT textId, const RECT& rect, UINT id, UINT message)
{
    button.Create(LoadLangText(textId), rect, this, id, message);
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    button.SetImageResource(light ? kLightButtonPicture : kDarkButtonPicture, kButtonPictureStates);
    // The button gets a pointer to the dialog's font, not a font of its own, so m_font must live
    // as long as the button draws.
    button.m_pFont = &m_font;
    button.m_crBk = BackgroundColor();
    button.m_crPressedBk = button.m_crBk;
    button.m_crText = TextColor();
    button.m_crTextDisabled = foundation::ShellColorOf(ShellColor::DialogLine, light);
}

void CFormulaSkinDialog::SetClientHeight(int height)
{
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // Caption and borders together: a window 330 high with a client area of 300 has a frame of 30,
    // so a requested height of 200 makes the window 230 high.
    const int frame = window.Height() - client.Height();
    SetWindowPos(nullptr, 0, 0, window.Width(), height + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace pxr9::formulaui
