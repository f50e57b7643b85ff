/*
 * Shows the disclaimer as a web page in a resizable modal window with a close button below it.
 * OnInitDialog picks the page by company, language and theme and creates the controls; OnSize then
 * shares out the client area between page and button band, and OnPaint colours what the page
 * leaves free. Callers go through ShowDisclaimerViewer.
 */
#include "login/windows/DialogMZSM.h"

#include "login/windows/DisclaimerPages.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"

#include <algorithm>

namespace pxr9::login {
namespace {

constexpr CSize kClientSize(602, 447);
constexpr int kButtonBand = 40;
constexpr UINT kCloseText = 15772;
constexpr UINT kCaptionText = 18344;
constexpr UINT kButtonId = 110001;

} // namespace

CDialogMZSM::CDialogMZSM(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kClientSize;
    dialogTemplate.caption = L"免责声明";
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_CLOSE_CLICK, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
}

BOOL CDialogMZSM::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    // The page starts at 447 - 40 = 407 high, leaving the band for the button; OnSize keeps this
    // split when the window is resized.
    m_page.Create(L"page", WS_VISIBLE, CRect(0, 0, kClientSize.cx, kClientSize.cy - kButtonBand), this, kPageId);
    m_page.Navigate(pxr9::foundation::CurrentLogin().GetCompanyPath() +
                    DisclaimerPage(L"Disclaimer_meg", CLangPublic::GetInstance()->GetLanguage(), light));

    m_buttonFont.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_closeButton.Create(CTextRes::GetInstance()->LoadStringW(kCloseText), CRect(0, 0, 0, 0), this, kButtonId,
                         WM_CLOSE_CLICK);
    m_closeButton.SetImageResource(light ? 640 : 645, 3);
    // The button holds a pointer to the font, which is therefore a member and not a local.
    m_closeButton.m_pFont = &m_buttonFont;
    m_closeButton.m_crText = light ? RGB(51, 51, 51) : RGB(255, 255, 255);
    m_closeButton.m_crBk = light ? RGB(226, 226, 226) : RGB(79, 77, 78);
    m_closeButton.m_crPressedBk = m_closeButton.m_crBk;
    m_closeButton.SetFocus();
    SetWindowText(CTextRes::GetInstance()->LoadStringW(kCaptionText));
    // Posted so that the layout runs once both controls exist; the button was created with an
    // empty rectangle and has no size until then.
    PostMessage(WM_SIZE, 0, 0);
    return TRUE;
}

void CDialogMZSM::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Sizing messages can come while the window is still being built. The button is created after
    // the page, so once it exists both can be moved.
    if (m_closeButton.GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client); // a posted WM_SIZE carries no size
    const int w = client.Width();
    const int h = client.Height();
    // A window lower than the band would give a negative height, for example 30 - 40 = -10, so it
    // is held at 0.
    m_page.MoveWindow(0, 0, w, std::max(h - kButtonBand, 0));
    // Centres the 100 wide button: in a client area of 602 by 447 it runs from 251 to 351 across
    // and from 412 to 437 down, inside the band that starts at 407.
    m_closeButton.MoveWindow(w / 2 - 50, h - 35, 100, 25);
}

BOOL CDialogMZSM::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint fills the whole client area
}

void CDialogMZSM::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The theme is asked again at each paint, whereas the page and the button's colours keep what
    // OnInitDialog read.
    dc.FillSolidRect(&client,
                     CColorManager::GetInstance()->IsLightTheme() ? kDisclaimerPageLight : kDisclaimerPageDark);
}

void ShowDisclaimerViewer(CWnd* parent)
{
    CDialogMZSM viewer(parent);
    // DoModal returns only after the window has closed, so the local viewer outlives its window.
    viewer.DoModal();
}

} // namespace pxr9::login
