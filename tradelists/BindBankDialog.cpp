/*
 * Shows one message and one button, both chosen from the status when the window is initialised.
 * SetStatus, SetMessage and SetCustomerCentre therefore have to be called before ShowModal; later
 * calls to the first two do not change the words on screen. The button reports through a private
 * window message, which WindowProc turns into OnOkButton, and both ways of closing end the modal
 * loop with 1.
 */
#include "tradelists/BindBankDialog.h"

#include "foundation/ColorManager.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 180;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr UINT kCaptionText = 10441;

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

CBindBankDialog::CBindBankDialog() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    layout.caption = LoadLangText(kCaptionText);
    SetDialogTemplate(layout);
    m_textFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

// The owner is stored before DoModal, which blocks until EndDialog; the value given to EndDialog
// is what the caller receives.
int CBindBankDialog::ShowModal(CWnd* owner)
{
    m_pParentWnd = owner;
    return static_cast<int>(DoModal());
}

// The texts are settled before the button is created, because its caption comes from them. A
// status without words of its own falls back to the default ones.
BOOL CBindBankDialog::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    const pxr9::tradelists::BindBankTexts texts = pxr9::tradelists::BindBankTextsFor(m_status, m_statusMessage)
                                                      .value_or(pxr9::tradelists::DefaultBindBankTexts());
    m_text = texts.message;
    const CString button = texts.button;
    m_opensCentre = texts.opensCustomerCentre;
    CRect client;
    GetClientRect(&client);
    // Centred, 20 pixels above the lower edge: in a client area of 380 by 180 the button starts at
    // (135, 132).
    const CRect buttonRect(CPoint((client.Width() - kButtonWidth) / 2, client.bottom - 20 - kButtonHeight),
                           CSize(kButtonWidth, kButtonHeight));
    m_ok.Create(button, buttonRect, this, kOkButtonId, kOkMessage);
    // The button is handed a pointer, so the font has to remain a member and not become a local.
    m_ok.m_pFont = &m_textFont;
    CenterWindow();
    BringWindowToTop();
    return TRUE;
}

void CBindBankDialog::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, CurrentSkinFramePalette().body, FALSE);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Slot(pxr9::ui::theme::kGridRowText));
    CFont* old = dc.SelectObject(&m_textFont);
    // The text ends 60 pixels above the bottom and the button begins 48 above it (20 + 28), which
    // leaves a gap of 12.
    CRect label(24, 40, client.right - 24, client.bottom - 60);
    dc.DrawText(m_text, m_text.GetLength(), &label, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL);
    dc.SelectObject(old);
}

// The callback runs while the prompt is still open, and the prompt closes once it returns. It is
// tested because calling an empty std::function throws.
void CBindBankDialog::OnOkButton()
{
    if (m_opensCentre && m_openCustomerCentre)
        m_openCustomerCentre();
    EndDialog(1);
}

void CBindBankDialog::OnCancel()
{
    // The close box only closes the prompt.
    EndDialog(1);
}

LRESULT CBindBankDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kOkMessage) {
        OnOkButton();
        return 0;
    }
    return IBaseSkinDialog::WindowProc(message, wParam, lParam);
}
