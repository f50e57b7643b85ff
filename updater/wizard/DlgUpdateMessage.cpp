/*
 * Measures a message, sizes its window round it and paints both by hand. The constructor prepares
 * the template and the button's message handler, OnInitDialog creates the fonts, skin and button,
 * and LayOut then fixes the window size, the text rectangle and the button's place. OnPaint draws
 * into that stored rectangle with the same font and format flags that measured it, so the two must
 * change together.
 */
#include "updater/wizard/DlgUpdateMessage.h"

#include "updater/lib/UpdateTexts.h"
#include "updater/wizard/UpdateMessages.h"
#include "updater/wizard/WizardButtonSkin.h"
#include "updater/wizard/WizardLook.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>

using namespace pxr9::updater;

namespace {

constexpr int kMargin = 16;
constexpr int kButtonMargin = 10;
// The message as plain text: a word wider than the box (a folder path) breaks by characters.
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

} // namespace

CDlgUpdateMessage::CDlgUpdateMessage(const CString& text, int language, int theme)
    : CDialog(kTemplateId, nullptr), m_strText(text), m_language(language), m_palette(WizardPaletteOf(theme))
{
    // The template must be set before the window is created. Its height of 140 is provisional,
    // since LayOut resizes the window to the text.
    DialogTemplate layout;
    layout.size = CSize(kMinWidth, 140);
    layout.style = WS_POPUP | WS_SYSMENU;
    SetDialogTemplate(layout);
    MapMessage(WM_UPDATE_MESSAGE_OK, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
}

CString CDlgUpdateMessage::LanguageText(int id) const
{
    return CString(LoadLangString(id, m_language));
}

BOOL CDlgUpdateMessage::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The fonts come first because LayOut measures with m_fontText, and the button is created with
    // an empty rectangle that LayOut fills in.
    CreateWizardFont(m_fontText, WizardFont::Text);
    CreateWizardFont(m_fontBold, WizardFont::Bold);
    CreateWizardFont(m_fontButton, WizardFont::Button);
    MakeWizardButtonSkin(m_buttonSkin, m_palette);
    m_btnOk.Create(LanguageText(kTextOk), CRect(), this, IDOK, WM_UPDATE_MESSAGE_OK);
    m_btnOk.SetSkinBitmap(m_buttonSkin);
    m_btnOk.SetCaptionFont(&m_fontButton);
    m_btnOk.m_crText = m_palette.buttonText;
    m_btnOk.m_crTextDisabled = m_palette.buttonTextDisabled;
    m_btnOk.m_crEdgeBackground = m_palette.background;
    SetWindowText(LanguageText(kTextWindowTitle));
    SetWizardWindowIcon(*this);
    LayOut();
    // Centring waits for LayOut, which changes the size but keeps the position.
    CenterWindow();
    m_btnOk.SetFocus();
    return result;
}

void CDlgUpdateMessage::LayOut()
{
    // Text is measured at the widest line the box allows, 480 - 32 = 448 pixels. A block 200 wide
    // and 26 high gives 232, raised to a width of 300; the text starts at 28 + 16 = 44, the button
    // at 44 + 26 + 16 = 86, and the height is 86 + 22 + 10 = 118.
    CRect block(0, 0, kMaxWidth - 2 * kMargin, 0);
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(&m_fontText);
        dc.DrawText(m_strText, &block, kTextFormat | DT_CALCRECT);
        dc.SelectObject(previous);
    }
    const int width = std::clamp(static_cast<int>(block.Width()) + 2 * kMargin, kMinWidth, kMaxWidth);
    const int textTop = kTitleBandHeight + kMargin;
    const int buttonTop = textTop + block.Height() + kMargin;
    const int height = buttonTop + kButtonSkinStateHeight + kButtonMargin;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    m_textRect = CRect(kMargin, textTop, width - kMargin, textTop + block.Height());
    m_btnOk.MoveWindow(width - kMargin - kButtonSkinWidth, buttonTop, kButtonSkinWidth, kButtonSkinStateHeight);
    Invalidate();
}

LRESULT CDlgUpdateMessage::OnNcHitTest(CPoint point)
{
    // No system caption, as in the wizard: the box is dragged by any point of it (its button takes
    // its own presses).
    CPoint client = point;
    // Hit-test points arrive in screen coordinates.
    ScreenToClient(&client);
    CRect area;
    GetClientRect(&area);
    return area.PtInRect(client) ? HTCAPTION : HTNOWHERE;
}

void CDlgUpdateMessage::OnCancel()
{
    // The box has no Cancel: Escape and the close request answer what its one button answers.
    EndDialog(IDOK);
}

void CDlgUpdateMessage::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd paints nothing, so the whole client area is filled here; the frame comes after
    // the band so that its edge stays visible over it.
    dc.FillSolidRect(&client, m_palette.background);
    dc.FillSolidRect(0, 0, client.Width(), kTitleBandHeight, m_palette.titleBand);
    dc.Draw3dRect(&client, m_palette.frame, m_palette.frame);
    dc.SetBkMode(TRANSPARENT);

    CFont* previous = dc.SelectObject(&m_fontBold);
    dc.SetTextColor(m_palette.titleText);
    CRect title(kMargin, 0, client.right - kMargin, kTitleBandHeight);
    dc.DrawText(LanguageText(kTextWindowTitle), &title, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);

    dc.SelectObject(&m_fontText);
    dc.SetTextColor(m_palette.text);
    CRect text = m_textRect;
    dc.DrawText(m_strText, &text, kTextFormat);
    dc.SelectObject(previous);
}

namespace pxr9::updater {

void ShowUpdateMessage(const CString& text, int language, int theme)
{
    CDlgUpdateMessage box(text, language, theme);
    box.DoModal();
}

} // namespace pxr9::updater
