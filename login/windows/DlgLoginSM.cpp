/*
 * Runs the disclaimer window as one long-lived modeless dialog. CreateModeless leads to
 * OnInitDialog, which builds fonts and child controls once; ShowAfterLogin then refreshes texts,
 * pictures, colours and the page before each showing. Clicks come back as WM_USER messages, which
 * the constructor maps to OnAgree and OnCancel. ApplySkin and OnPaint share m_background: whether
 * it holds a bitmap decides both the button colours and how the window is filled, so it has to be
 * loaded before either uses it.
 */
#include "login/windows/DlgLoginSM.h"

#include "login/windows/DisclaimerPages.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DataNotifyKinds.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ShellServices.h"

namespace pxr9::login {
namespace {

constexpr CSize kWindowSize(680, 580);
constexpr CSize kButtonSize(130, 28);

constexpr UINT kTitleText = 23540;
constexpr UINT kAgreeText = 23544;
constexpr UINT kDisagreeText = 23548;
constexpr UINT kNotShowAgainText = 11597;
constexpr UINT kCaptionText = 18344;
// Both buttons carry this id; the message given to each one's Create tells their clicks apart.
constexpr UINT kButtonId = 110001;
constexpr UINT kCheckBoxId = 2001;
// The check box's pictures of the two skins.
constexpr UINT kDarkCheckImages = 635;
constexpr UINT kLightCheckImages = 636;
constexpr int kCheckSide = 14;

// Colours of the two skins: dark, light.
struct DisclaimerColours
{
    COLORREF title;
    // Serves the check box label as well as the two buttons.
    COLORREF buttonText;
    // Applies only while a background picture is loaded; without one the buttons take
    // checkBoxBackground.
    COLORREF buttonBackground;
    // Also the fill of the whole window when no background picture could be loaded.
    COLORREF checkBoxBackground;
};
constexpr DisclaimerColours kDark{RGB(221, 221, 221), RGB(255, 255, 255), RGB(0, 0, 0), kDisclaimerPageDark};
constexpr DisclaimerColours kLight{RGB(0, 0, 0), RGB(51, 51, 51), RGB(255, 255, 255), kDisclaimerPageLight};

// Asks the colour manager on each call, so a theme switch takes effect at the next load or paint
// without any cached flag to update.
bool LightSkin()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

const DisclaimerColours& Colours()
{
    return LightSkin() ? kLight : kDark;
}

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

// Prepares the template and the message handlers while no window exists yet, so CreateModeless has
// nothing left to do but Create. The background is loaded here too, and again by each ApplySkin.
CDlgLoginSM::CDlgLoginSM(DisclaimerShell shell) : CDialog(kTemplateId, nullptr), m_shell(std::move(shell))
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kWindowSize;
    dialogTemplate.style = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;
    // Gives this popup its own taskbar button even when it has an owner window.
    dialogTemplate.exStyle = WS_EX_APPWINDOW;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_AGREE_CLICK, [this](WPARAM, LPARAM) {
        OnAgree();
        return LRESULT{0};
    });
    MapMessage(WM_DISAGREE_CLICK, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    // A click needs no action of its own: OnAgree reads the box's state when the user agrees.
    MapMessage(WM_NOT_SHOW_AGAIN_CLICK, [](WPARAM, LPARAM) { return LRESULT{0}; });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM) {
        if (kind == DN_LANGUAGE_CHANGED) {
            ApplyTexts();
            // The title is no control text but is loaded and drawn by OnPaint, so only a repaint
            // brings it into the new language.
            Invalidate(FALSE);
        }
        return LRESULT{0};
    });
    LoadBackground();
}

BOOL CDlgLoginSM::CreateModeless(CWnd* pOwner)
{
    return Create(kTemplateId, pOwner);
}

void CDlgLoginSM::LoadBackground()
{
    // Dropping the old bitmap first means a failed load leaves no handle, rather than the picture
    // of the previous skin.
    m_background.DeleteObject();
    const bool light = LightSkin();
    // A configured picture wins. The built-in file is taken only when the configured path is
    // empty, not when the file it names fails to load.
    CString path = CClientConfig::GetInstance()->GetClientPicPath(light ? 3 : 2);
    if (path.IsEmpty()) {
        path = GetAppDir() + (light ? L"img/mianzeshengming-white-bk.bmp" : L"img/mianzeshengming-bk.bmp");
    }
    m_background.LoadFromFile(path); // none: the skin's plain colour is painted instead
}

BOOL CDlgLoginSM::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!pxr9::ui::SetProgramIcon(*this)) {
        WriteRunLog(1, L"CDlgLoginSM: the program icon cannot be read.");
    }
    m_buttonFont.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_checkFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_titleFont.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    // The children start with empty boxes; Layout gives them their places at the end of this
    // method.
    const CRect none(0, 0, 0, 0);
    m_page.Create(L"page", WS_VISIBLE, none, this, kPageId);
    m_hiddenPage.Create(L"hidden page", 0, none, this, kHiddenPageId);
    m_hiddenPage.ShowWindow(SW_HIDE);
    m_hiddenPage.Navigate(GetAppDir() + L"htmlpage/sysmsgpage2.html");

    m_agreeButton.Create(Text(kAgreeText), none, this, kButtonId, WM_AGREE_CLICK);
    // The control keeps a pointer, not a copy, so the font has to be a member that lives as long
    // as the button.
    m_agreeButton.m_pFont = &m_buttonFont;
    m_agreeButton.SetFocus();
    m_disagreeButton.Create(Text(kDisagreeText), none, this, kButtonId, WM_DISAGREE_CLICK);
    m_disagreeButton.m_pFont = &m_buttonFont;
    m_notShowAgain.Create(Text(kNotShowAgainText), none, this, kCheckBoxId, WM_NOT_SHOW_AGAIN_CLICK, FALSE);
    m_notShowAgain.m_pFont = &m_checkFont;
    LoadCheckImages();
    // The box points at the list object itself, so LoadCheckImages can replace the pictures on a
    // skin change without assigning this again.
    m_notShowAgain.m_pImageList = &m_checkImages;
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());

    ApplyTexts();
    SetWindowPos(nullptr, 0, 0, kWindowSize.cx, kWindowSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    CRect client;
    GetClientRect(&client);
    // Windows sends no WM_SIZE when SetWindowPos leaves the size unchanged, so the children are
    // placed explicitly here.
    Layout(client.Width(), client.Height());
    return TRUE;
}

void CDlgLoginSM::LoadCheckImages()
{
    // The skin's check pictures (14 x 14, unchecked then checked, magenta key): the dark box on the
    // dark page, the light one on the light page.
    m_checkImages.DeleteImageList();
    m_checkImages.Create(LightSkin() ? kLightCheckImages : kDarkCheckImages, kCheckSide, 2, RGB(255, 0, 255));
}

void CDlgLoginSM::ApplySkin()
{
    // Has to come before the button loop, which chooses the button background by whether a bitmap
    // is loaded.
    LoadBackground();
    LoadCheckImages();
    const bool light = LightSkin();
    const DisclaimerColours& colours = Colours();
    m_agreeButton.SetImageResource(light ? 640 : 645, 3);
    m_disagreeButton.SetImageResource(light ? 641 : 644, 3);
    for (CPngButtonEx* button : {&m_agreeButton, &m_disagreeButton}) {
        button->m_crText = colours.buttonText;
        // Without the skin's background picture the buttons sit on the plain window colour.
        const COLORREF background =
            m_background.GetSafeHandle() != nullptr ? colours.buttonBackground : colours.checkBoxBackground;
        button->m_crBk = background;
        button->m_crPressedBk = background;
        button->Invalidate();
    }
    m_notShowAgain.m_crText = colours.buttonText;
    m_notShowAgain.m_crBk = colours.checkBoxBackground;
    m_notShowAgain.Invalidate();
    ShowDisclaimerPage();
    Invalidate();
}

void CDlgLoginSM::ShowDisclaimerPage()
{
    const CString page = DisclaimerPage(L"Disclaimer", CLangPublic::GetInstance()->GetLanguage(), LightSkin());
    m_page.Navigate(GetAppDir() + page);
}

// Covers the texts held by controls and the caption. The title is missing here because OnPaint
// loads it at each paint.
void CDlgLoginSM::ApplyTexts()
{
    m_agreeButton.SetText(Text(kAgreeText));
    m_disagreeButton.SetText(Text(kDisagreeText));
    m_notShowAgain.SetWindowText(Text(kNotShowAgainText));
    SetWindowText(Text(kCaptionText));
}

void CDlgLoginSM::ShowAfterLogin()
{
    // The language may have changed since the window was made (the login window's language menu).
    ApplyTexts();
    ApplySkin();
    ShowWindow(SW_SHOW);
    CenterWindow();
    SetForegroundWindow();
}

// Reached from the Agree button and from OnOK. The box is stored before the shell is asked, so the
// choice is kept even when the main window cannot be shown; in that case, or with no callback set,
// the disclaimer stays open.
void CDlgLoginSM::OnAgree()
{
    CUserUsageHabit* habits = CUserUsageHabit::GetInstance();
    habits->SetDisclaimerNotShowAgain(m_notShowAgain.m_bChecked != FALSE);
    habits->CheckDisclaimerFirstShow();
    if (m_shell.showMainFrameAfterLogin && m_shell.showMainFrameAfterLogin()) {
        ShowWindow(SW_HIDE);
    }
}

// Disagreeing does not store the "do not show again" box. The close callback may be empty, and the
// dialog ends either way.
void CDlgLoginSM::OnCancel()
{
    if (m_shell.closeMainWindow) {
        m_shell.closeMainWindow();
    }
    EndDialog(IDOK);
}

LRESULT CDlgLoginSM::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST) {
        return HTCAPTION; // the window is dragged from any point
    }
    // The box's click already arrives as WM_NOT_SHOW_AGAIN_CLICK, so its WM_COMMAND is dropped
    // before the dialog's own handling.
    if (message == WM_COMMAND && LOWORD(wParam) == kCheckBoxId) {
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgLoginSM::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CDlgLoginSM::Layout(int w, int h)
{
    // WM_SIZE can arrive while the window is being created, before OnInitDialog has made the
    // children.
    if (m_page.GetSafeHwnd() == nullptr) {
        return;
    }
    // Leaves 32 at each side, 65 above for the title and 92 below for the controls. A 680 x 580
    // client gives a page of 616 x 423 ending at y 488, just above the check box at 492 and the
    // buttons at 515.
    if (w - 64 > 0 && h - 157 > 0) {
        m_page.MoveWindow(32, 65, w - 64, h - 157);
    }
    m_hiddenPage.MoveWindow(w - 77, h - 57, 45, 20);
    m_agreeButton.MoveWindow(175, h - 65, kButtonSize.cx, kButtonSize.cy);
    m_disagreeButton.MoveWindow(385, h - 65, kButtonSize.cx, kButtonSize.cy);
    m_notShowAgain.MoveWindow(32, h - 88, 240, 18);
}

// OnEraseBkgnd erases nothing, so this has to cover the whole client area, by the stretched
// picture or by the plain fill.
void CDlgLoginSM::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    if (m_background.GetSafeHandle() != nullptr) {
        CDC source;
        source.CreateCompatibleDC(&dc);
        CBitmap* old = source.SelectObject(&m_background);
        BITMAP info{};
        m_background.GetBitmap(&info);
        dc.SetStretchBltMode(HALFTONE);
        dc.StretchBlt(0, 0, client.Width(), client.Height(), &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        // A bitmap still selected into a DC cannot be deleted, and LoadBackground deletes this one
        // at the next skin change.
        source.SelectObject(old);
    } else {
        dc.FillSolidRect(&client, Colours().checkBoxBackground);
    }
    // The title sits in the band above the page, centred.
    CFont* oldFont = dc.SelectObject(&m_titleFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Colours().title);
    // For a client width of 680 this spans x 40 to 640 and ends at y 60, 5 above the page.
    CRect title(40, 20, client.Width() - 40, 60);
    dc.DrawText(Text(kTitleText), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

} // namespace pxr9::login
