/*
 * Shows the risk statement as a modal dialog and reduces the answer to yes or no for
 * ConfirmFastTrading. The constructor prepares fonts, message handlers and the background before a
 * window exists; OnInitDialog then asks the shared page maker for the page view, creates the
 * buttons and lays everything out. The agree and decline buttons post private messages that end in
 * OnOK and OnCancel, and only OnOK writes the risk-notice flag. The page maker is shared by all
 * instances and must be set before a dialog is opened to have an effect on it.
 */
#include "trading/session/DlgTradeMZSM.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/DataBase.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/gui/PaintDC.h"
#include "ui/DisclaimerPages.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr UINT kCaptionText = 18344;
constexpr UINT kHeadingText = 12189;
constexpr UINT kStatementText = 12193;
constexpr UINT kNotAgainText = 13351;
constexpr UINT kAgreeText = 12185;
constexpr UINT kDeclineText = 23548;
constexpr CSize kButtonSize{120, 28};
constexpr CSize kNotAgainSize{240, 28};
constexpr int kPageTop = 85;
constexpr int kPageBottomGap = 92;
constexpr int kPageSideGap = 32;
constexpr CPoint kHeadingAt{40, 65};
constexpr int kDarkPictureKind = 2; // "mzsm-bk" of the client configuration
constexpr int kLightPictureKind = 3;

// A static inside the function is built on first use, so SetPageMaker works however early in the
// start-up it is called.
StatementPageMaker& Maker()
{
    static StatementPageMaker maker;
    return maker;
}

bool Light()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

} // namespace

CDlgTradeMZSM::CDlgTradeMZSM() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate layout;
    layout.size = kSize;
    // Only a first caption: OnInitDialog replaces it with the text in the current language.
    layout.caption = L"免责声明";
    // Frameless like the other trade windows: its own painted heading is its title, any point drags it.
    layout.style = WS_POPUP | WS_CLIPCHILDREN;
    SetDialogTemplate(layout);
    m_font.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    m_titleFont.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
    // Both buttons carry the same control id, so the message each one posts is what tells them
    // apart.
    MapMessage(WM_AGREE_CLICK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_DECLINE_CLICK, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    // Each language has its own page file, so the page is loaded again; the heading is looked up
    // at every paint and needs only the repaint.
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM) {
        if (kind == DN_LANGUAGE_CHANGED) {
            LoadPage();
            Invalidate(FALSE);
        }
        return LRESULT{0};
    });
    LoadBackground();
}

CDlgTradeMZSM::~CDlgTradeMZSM() = default;

void CDlgTradeMZSM::SetPageMaker(StatementPageMaker maker)
{
    Maker() = std::move(maker);
}

CString CDlgTradeMZSM::PagePath()
{
    CString path = pxr9::foundation::CurrentLogin().GetCompanyPath() +
                   pxr9::ui::DisclaimerPage(L"DisclaimerTrade", CLangPublic::GetInstance()->GetLanguage(), Light());
    // One pass can leave new doubles, so it repeats until nothing is replaced: "a///b" becomes
    // "a//b", then "a/b". Each replacement shortens the path, so the loop ends.
    while (path.Replace(L"//", L"/") > 0) {
    }
    return path;
}

void CDlgTradeMZSM::LoadBackground()
{
    const bool light = Light();
    // A picture named in the client configuration wins; the company folder's own file is the
    // fallback.
    CString path = CClientConfig::GetInstance()->GetClientPicPath(light ? kLightPictureKind : kDarkPictureKind);
    if (path.IsEmpty()) {
        path = pxr9::foundation::CurrentLogin().GetCompanyPath() +
               (light ? L"img/mianzeshengming-white-bk.bmp" : L"img/mianzeshengming-bk.bmp");
    }
    // The old picture goes first, so that HasBackground reports only on the load that follows.
    m_background.DeleteObject();
    m_background.LoadFromFile(path); // none: the page's plain colour is painted instead
}

BOOL CDlgTradeMZSM::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Calling an empty std::function would throw. Without a maker m_page stays null, which
    // LoadPage, Layout and OnPaint all test for.
    if (Maker())
        m_page = Maker()(*this, kPageId);
    LoadPage();
    // The controls start with empty rectangles; the Layout call below gives them their places.
    const CRect none(0, 0, 0, 0);
    m_agree.Create(LoadLangText(23544), none, this, kButtonId, WM_AGREE_CLICK);
    m_agree.SetText(LoadLangText(kAgreeText));
    m_decline.Create(LoadLangText(kDeclineText), none, this, kButtonId, WM_DECLINE_CLICK);
    m_notAgain.Create(LoadLangText(kNotAgainText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, none, this,
                      kNotAgainId);
    for (CPngButtonEx* button : {&m_agree, &m_decline})
        button->m_pFont = &m_font;
    m_notAgain.SetFont(&m_font);
    ApplySkin();
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    m_agree.SetFocus();
    SetWindowText(LoadLangText(kCaptionText));
    // Sets the size only. CenterWindow comes later because it needs the final size.
    SetWindowPos(nullptr, 0, 0, kSize.cx, kSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    // Called directly because an OnSize before the buttons existed did nothing, and setting an
    // unchanged size sends no new WM_SIZE.
    Layout(client.Width(), client.Height());
    CenterWindow();
    return TRUE;
}

void CDlgTradeMZSM::OnDestroy()
{
    // Undoes the AddWnd of OnInitDialog while the window handle is still valid.
    CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
    CDialog::OnDestroy();
}

void CDlgTradeMZSM::ApplySkin()
{
    const bool light = Light();
    m_agree.SetImageResource(light ? 640 : 645, 3);
    m_decline.SetImageResource(light ? 641 : 644, 3);
    // The same plain colours that OnPaint fills with when there is no picture.
    const COLORREF page = light ? pxr9::ui::kDisclaimerPageLight : pxr9::ui::kDisclaimerPageDark;
    for (CPngButtonEx* button : {&m_agree, &m_decline}) {
        button->m_crText = light ? RGB(51, 51, 51) : RGB(255, 255, 255);
        button->m_crBk = page;
        button->m_crPressedBk = page;
    }
}

void CDlgTradeMZSM::LoadPage()
{
    // The path is worked out at each call, so it follows the language and theme of that moment.
    if (m_page)
        m_page->Navigate(PagePath());
}

// At the full size of 650 by 550 the page covers 32 to 618 across and 85 to 458 down, that is 586
// by 373 pixels.
CRect CDlgTradeMZSM::PageRect() const
{
    CRect client;
    GetClientRect(&client);
    return {client.left + kPageSideGap, client.top + kPageTop, client.right - kPageSideGap,
            client.bottom - kPageBottomGap};
}

void CDlgTradeMZSM::Layout(int width, int height)
{
    // WM_SIZE can arrive before OnInitDialog has created the buttons; there is nothing to place
    // yet.
    if (m_agree.GetSafeHwnd() == nullptr)
        return;
    const CRect page = PageRect();
    // A client area no wider than 64 or no higher than 177 pixels leaves no room between the gaps,
    // and the page then keeps its last place.
    if (m_page && page.Width() >= 1 && page.Height() > 0)
        m_page->Place(page);
    // Only the vertical position follows the window: at height 550 the row starts at 485, 27
    // pixels below the page. The horizontal places are fixed and do not overlap: 45 to 285, 295 to
    // 415 and 445 to 565.
    m_agree.MoveWindow(295, height - 65, kButtonSize.cx, kButtonSize.cy);
    m_decline.MoveWindow(445, height - 65, kButtonSize.cx, kButtonSize.cy);
    m_notAgain.MoveWindow(45, height - 65, kNotAgainSize.cx, kNotAgainSize.cy);
}

void CDlgTradeMZSM::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

LRESULT CDlgTradeMZSM::OnNcHitTest(CPoint)
{
    // The buttons and the page are child windows with hit tests of their own, so they still
    // receive their clicks.
    return HTCAPTION; // dragged by any point
}

void CDlgTradeMZSM::OnOK()
{
    // Read before the base call ends the dialog. The flag is written either way, so accepting with
    // the box empty clears an earlier one; declining leaves it alone.
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(m_notAgain.GetCheck() == BST_CHECKED);
    CDialog::OnOK();
}

void CDlgTradeMZSM::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    // OnEraseBkgnd erases nothing, so either branch has to cover the whole client area.
    if (HasBackground()) {
        CDC picture;
        picture.CreateCompatibleDC(&dc);
        CBitmap* previous = picture.SelectObject(&m_background);
        const CSize size = m_background.GetSize();
        dc.StretchBlt(0, 0, client.Width(), client.Height(), &picture, 0, 0, size.cx, size.cy, SRCCOPY);
        // The bitmap must leave the temporary DC before that DC is destroyed, or it could not be
        // deleted or selected again.
        picture.SelectObject(previous);
    } else {
        dc.FillSolidRect(&client, Light() ? pxr9::ui::kDisclaimerPageLight : pxr9::ui::kDisclaimerPageDark);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogText));
    CFont* previous = dc.SelectObject(&m_titleFont);
    CRect heading(kHeadingAt, CSize(0, 0));
    const CString title = LoadLangText(kHeadingText);
    // DT_CALCRECT draws nothing; it grows the empty rectangle at (40, 65) to the size of the
    // title, so the centred drawing that follows starts exactly there.
    dc.DrawText(title, &heading, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(title, &heading, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!m_page) {
        // Without the page the statement's text stands where the page would.
        dc.SelectObject(&m_font);
        CRect statement = PageRect();
        dc.DrawText(LoadLangText(kStatementText), &statement, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    // previous holds the font from before the first selection, so this one call undoes both the
    // title font and the statement font.
    dc.SelectObject(previous);
}

namespace pxr9::trading::session {

bool ConfirmFastTrading()
{
    if (CUserUsageHabit::GetInstance()->GetRiskNoticeNotShowAgain()) {
        return true;
    }
    CDlgTradeMZSM statement;
    // Any result but IDOK counts as a refusal, including a dialog that could not be opened.
    return statement.DoModal() == IDOK;
}

} // namespace pxr9::trading::session
