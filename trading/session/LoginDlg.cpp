/*
 * Runs a small login window whose title, labels, status line and links are painted by hand, while
 * the two input boxes and two buttons are child windows. Credentials, status text and the input
 * lock live in members, so they can be set before the window exists; OnInitDialog then brings the
 * new controls into line with them. A click on login or cancel does no connecting here but becomes
 * a message to m_tradeDialog, which has to be set beforehand. Progress comes back through
 * RelayLoginState, SetStatusText and the countdown, which update the popup and drive the app
 * messenger.
 */
#include "trading/session/LoginDlg.h"

#include "foundation/AppMessenger.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/DlgSetWeb.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

#include <utility>

using namespace pxr9::trading::session;

namespace {

constexpr BYTE kChineseBig5Charset = 136;
constexpr UINT kCaptionText = 7068;
constexpr UINT kTitleText = 7064;
constexpr UINT kAccountText = 7000;
constexpr UINT kPasswordText = 7004;
constexpr UINT kLoginText = 7789;
constexpr UINT kCancelText = 8771;
// Indexed by link number, in the same order as the rectangles in Links(); a change to one array
// needs the same change in the other.
constexpr std::array<UINT, CLoginDlg::kLinkCount> kLinkTexts = {7334, 7335, 7336, 7008, 7853};
constexpr UINT kLoginClicked = WM_USER + 100;
constexpr UINT kCancelClicked = WM_USER + 101;

constexpr COLORREF kTextColour = RGB(255, 255, 255);
// The login button's caption: yellow, grey while the inputs are locked.
constexpr COLORREF kLoginCaptionColour = RGB(255, 255, 0);
constexpr COLORREF kLoginCaptionDisabledColour = RGB(128, 128, 128);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);
constexpr COLORREF kStatusColour = RGB(255, 255, 0);
constexpr int kButtonWidth = 109;
constexpr int kButtonHeight = 41;
constexpr int kBoxLeft = 260;
constexpr int kBoxWidth = 155;
constexpr int kAccountTop = 44;
constexpr int kPasswordTop = 71;
constexpr int kStatusLeft = 205;
constexpr int kStatusTop = 125;
constexpr int kStatusBottom = 160;
constexpr int kStatusMargin = 6;
// The title at the top left, clear of the language links.
constexpr CRect kTitleRect{12, 14, 255, 36};
constexpr CRect kAccountLabelRect{195, 44, 260, 66};
constexpr CRect kPasswordLabelRect{195, 71, 260, 93};

const std::array<CRect, CLoginDlg::kLinkCount>& Links()
{
    // The three language links touch without overlapping: PtInRect leaves out the right and bottom
    // edges, so x = 310 belongs to link 1 and not to link 0.
    static const std::array<CRect, CLoginDlg::kLinkCount> links = {CRect(260, 18, 310, 36), CRect(310, 18, 360, 36),
                                                                   CRect(360, 18, 410, 36), CRect(328, 104, 433, 122),
                                                                   CRect(400, 180, 440, 198)};
    return links;
}

} // namespace

CLoginDlg::CLoginDlg() : CDialog(kTemplateId)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kDefaultWidth, kDefaultHeight);
    dialogTemplate.style = WS_POPUP;
    // WS_EX_LAYERED has to be there from the start, because SetLayeredWindowAttributes in
    // OnInitDialog works only on a layered window.
    dialogTemplate.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
    SetDialogTemplate(dialogTemplate);
    // The default editor; SetProxyEditor replaces it, and an empty function makes the proxy link
    // do nothing.
    m_editProxy = [this] {
        CDlgSetWeb dialog(this);
        dialog.DoModal();
    };
}

CLoginDlg::~CLoginDlg() = default;

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LangText(kCaptionText));
    m_textFont.CreatePointFont(100, L"\u5B8B\u4F53");
    m_boldFont.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, kChineseBig5Charset, 0, 0, 0, 0, L"\u5B8B\u4F53");
    // An editable drop-down: the text typed or set is the account the trade channel logs in with.
    m_accountBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                        CRect(kBoxLeft, kAccountTop, kBoxLeft + kBoxWidth, kAccountTop + 20), this, kAccountBoxId);
    m_passwordBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD,
                         CRect(kBoxLeft, kPasswordTop, kBoxLeft + kBoxWidth, kPasswordTop + 20), this, kPasswordBoxId);
    m_passwordBox.LimitText(kPasswordLimit);
    // Account and password may have been set before the boxes existed, so the stored values are
    // copied in now.
    m_accountBox.SetWindowText(m_account);
    m_passwordBox.SetWindowText(m_password);
    CreateButtons();
    // PreTranslateMessage posts these two private messages; the click is thus handled only after
    // the mouse message that caused it has been dealt with.
    MapMessage(kLoginClicked, [this](WPARAM, LPARAM) {
        OnLoginClicked();
        return LRESULT{0};
    });
    MapMessage(kCancelClicked, [this](WPARAM, LPARAM) {
        OnCancelClicked();
        return LRESULT{0};
    });
    // Applies a lock that RelayLoginState may have set while there were no controls to disable.
    EnableInputs(m_inputsEnabled);
    m_background.LoadBitmap(kBackgroundBitmap);
    const CSize size =
        m_background.GetSafeHandle() != nullptr ? m_background.GetSize() : CSize(kDefaultWidth, kDefaultHeight);
    // SWP_NOMOVE makes the two zero coordinates meaningless; only the size and the topmost order
    // change, and the focus stays where it is.
    SetWindowPos(&wndTopMost, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
    // With LWA_COLORKEY alone the alpha value 0 is ignored, so the window does not become
    // invisible.
    SetLayeredWindowAttributes(kColourKey, 0, LWA_COLORKEY);
    LayoutControls();
    return TRUE;
}

void CLoginDlg::CreateButtons()
{
    m_loginSkin.LoadBitmap(kLoginBitmap);
    m_cancelSkin.LoadBitmap(kCancelBitmap);
    // Both buttons share the top edge 171 and stand side by side: cancel covers 172 to 281 (172 +
    // 109), and login begins at 281.
    const auto create = [this](CButtonEx& button, CBitmap& skin, UINT text, int left, int id) {
        button.Create(LangText(text), CRect(CPoint(left, 171), CSize(kButtonWidth, kButtonHeight)), this, id);
        // Three faces stacked: normal, under the mouse, and one never shown.
        button.SetSkinBitmap(skin);
    };
    create(m_loginButton, m_loginSkin, kLoginText, 281, kLoginButtonId);
    create(m_cancelButton, m_cancelSkin, kCancelText, 172, kCancelButtonId);
    m_loginButton.m_crText = kLoginCaptionColour;
    m_loginButton.m_crTextDisabled = kLoginCaptionDisabledColour;
}

// Turns a press and release on the same button into one click. The message goes on to the base
// class in either case, so the button still receives its mouse input.
BOOL CLoginDlg::PreTranslateMessage(MSG* pMsg)
{
    const auto buttonOf = [this](HWND window) -> CButtonEx* {
        for (CButtonEx* button : {&m_loginButton, &m_cancelButton}) {
            // The null test matters: a thread message has no window, and a button not yet created
            // has none either, so the two would otherwise compare equal.
            if (window != nullptr && window == button->GetSafeHwnd())
                return button;
        }
        return nullptr;
    };
    if (CButtonEx* button = buttonOf(pMsg->hwnd); button != nullptr && pMsg->message == WM_LBUTTONDOWN) {
        // A press on a disabled button also clears any earlier press, so the next release cannot
        // count as a click.
        m_pressedButton = button->IsWindowEnabled() ? pMsg->hwnd : nullptr;
    } else if (pMsg->message == WM_LBUTTONUP && m_pressedButton != nullptr) {
        // Cleared before the position is checked, so a release ends the press even when it lands
        // elsewhere and gives no click.
        const HWND pressed = std::exchange(m_pressedButton, nullptr);
        CRect client;
        ::GetClientRect(pressed, &client);
        // The signed macros keep coordinates left of or above the button negative, so PtInRect
        // rejects them.
        const CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        if (pMsg->hwnd == pressed && client.PtInRect(point))
            PostMessage(pressed == m_loginButton.GetSafeHwnd() ? kLoginClicked : kCancelClicked);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CLoginDlg::RefreshTexts()
{
    SetWindowText(LangText(kCaptionText));
    m_loginButton.SetWindowText(LangText(kLoginText));
    m_cancelButton.SetWindowText(LangText(kCancelText));
    // The labels and links fetch their texts while painting, so a repaint is enough for them. The
    // status line is stored as finished text and stays in its old language until the next
    // SetStatusText.
    Invalidate(FALSE);
}

void CLoginDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
}

void CLoginDlg::LayoutControls()
{
    // A size message can arrive before OnInitDialog has created the boxes; OnInitDialog calls this
    // method itself once they exist.
    if (m_accountBox.GetSafeHwnd() == nullptr)
        return;
    const int accountHeight = HasAccountList() ? 30 : 20;
    m_accountBox.MoveWindow(kBoxLeft, kAccountTop, kBoxWidth, accountHeight);
    m_passwordBox.MoveWindow(kBoxLeft, kPasswordTop, kBoxWidth, 20);
}

CRect CLoginDlg::LinkRect(int link)
{
    // A number outside 0 to 4 gives an empty rectangle, which contains no point.
    return link >= 0 && link < kLinkCount ? Links()[static_cast<std::size_t>(link)] : CRect();
}

int CLoginDlg::LinkAt(const CPoint& point)
{
    for (int link = 0; link < kLinkCount; ++link) {
        if (LinkRect(link).PtInRect(point))
            return link;
    }
    return kNoLink;
}

CString CLoginDlg::LinkText(int link)
{
    // Unlike LinkRect this has no range check, so the link must be 0 to 4.
    return LangText(kLinkTexts[static_cast<std::size_t>(link)]);
}

BOOL CLoginDlg::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, because OnPaint covers the whole client area; a separate
    // erase would only flicker.
    return TRUE;
}

void CLoginDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    if (m_background.GetSafeHandle() != nullptr)
        DrawPngImage(&dc, &m_background, 0, 0);
    else
        dc.FillSolidRect(&client, RGB(24, 36, 64));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColour);
    // The fonts are members that outlive this device context, so the font selected before is kept
    // and put back at the end.
    CFont* old = dc.SelectObject(&m_boldFont);
    CString title;
    title.Format(L"%s%d.%d", LangText(kTitleText).GetString(), 0, 0);
    CRect titleRect = kTitleRect;
    dc.DrawText(title, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(&m_textFont);
    CRect accountLabel = kAccountLabelRect;
    dc.DrawText(LangText(kAccountText), &accountLabel, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CRect passwordLabel = kPasswordLabelRect;
    dc.DrawText(LangText(kPasswordText), &passwordLabel, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(kStatusColour);
    // A long text takes a second line (the band above the buttons is free) before it is cut.
    CRect status(kStatusLeft, kStatusTop, client.right - kStatusMargin, kStatusBottom);
    // At the default width of 443 the band runs from x = 205 to 437 and is 35 pixels high.
    dc.DrawText(m_statusText, &status, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
    for (int link = 0; link < kLinkCount; ++link) {
        dc.SetTextColor(link == m_hoverLink ? kHoverColour : kTextColour);
        CRect rect = LinkRect(link);
        dc.DrawText(LinkText(link), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

LRESULT CLoginDlg::OnNcHitTest(CPoint point)
{
    // Every free spot drags the window; the links take their clicks.
    CPoint client = point;
    ScreenToClient(&client);
    // HTCAPTION lets Windows move the window as if by a title bar. It also turns mouse input on
    // free spots into non-client messages, so OnMouseMove and OnLButtonUp normally see only points
    // on a link.
    return LinkAt(client) != kNoLink ? HTCLIENT : HTCAPTION;
}

void CLoginDlg::OnMouseMove(UINT, CPoint point)
{
    // A leave request is used up once it fires, so each move asks again; without it the last link
    // would stay highlighted after the mouse has gone.
    TrackMouseEvent(TME_LEAVE);
    const int link = LinkAt(point);
    SetHoverLink(link);
    ::SetCursor(::LoadCursor(nullptr, link != kNoLink ? IDC_HAND : IDC_ARROW));
}

void CLoginDlg::OnMouseLeave()
{
    SetHoverLink(kNoLink);
}

void CLoginDlg::SetHoverLink(int link)
{
    // Mouse moves within one link end here and cause no repaint.
    if (link == m_hoverLink)
        return;
    const int old = m_hoverLink;
    m_hoverLink = link;
    // Both the link losing the highlight and the one gaining it need repainting; kNoLink has no
    // area and is skipped.
    for (const int changed : {old, link}) {
        if (changed != kNoLink && GetSafeHwnd() != nullptr) {
            const CRect rect = LinkRect(changed);
            InvalidateRect(&rect, FALSE);
        }
    }
}

void CLoginDlg::OnLButtonUp(UINT, CPoint point)
{
    const int link = LinkAt(point);
    if (link != kNoLink)
        OnLinkClicked(link);
}

void CLoginDlg::OnLinkClicked(int link)
{
    if (link >= 0 && link <= 2) {
        // The link number itself is the language number, so the first three links must keep their
        // order. The language is set before RefreshTexts, which reads the texts in the current
        // language.
        SetTradeLanguage(link);
        RefreshTexts();
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->ChangeLanguage();
        return;
    }
    // The settings take effect at the next connect, which reads them again.
    if (link == kProxyLink && m_editProxy)
        m_editProxy();
}

CString CLoginDlg::GetAccount() const
{
    // Once the box exists its content counts, including what the user typed; typing is not written
    // back to m_account.
    if (m_accountBox.GetSafeHwnd() == nullptr)
        return m_account;
    CString text;
    m_accountBox.GetWindowText(text);
    return text;
}

CString CLoginDlg::GetPassword() const
{
    if (m_passwordBox.GetSafeHwnd() == nullptr)
        return m_password;
    CString text;
    m_passwordBox.GetWindowText(text);
    return text;
}

void CLoginDlg::SetAccount(const CString& account)
{
    m_account = account;
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetWindowText(account);
}

void CLoginDlg::SetPassword(const CString& password)
{
    m_password = password;
    if (m_passwordBox.GetSafeHwnd() != nullptr)
        m_passwordBox.SetWindowText(m_password);
}

void CLoginDlg::FocusFirstInput()
{
    if (HasAccountList())
        m_passwordBox.SetFocus();
    else if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetFocus();
}

bool CLoginDlg::HasAccountList() const
{
    // Before the box is created this answers false, which lets FocusFirstInput and LayoutControls
    // call it at any time.
    return m_accountBox.GetSafeHwnd() != nullptr && m_accountBox.GetCount() > 0;
}

void CLoginDlg::SetStatusText(const CString& text, int flag)
{
    m_statusText = text;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    // The text is relayed even when the popup has no window; any nonzero flag is sent as 1.
    GetAppMessenger()->PostStatusText(flag != 0 ? 1 : 0, text);
}

// Maps a login state to the input lock and to the codes for the app messenger. Codes outside the
// enum change nothing.
void CLoginDlg::RelayLoginState(int code)
{
    CAppMessenger* messenger = GetAppMessenger();
    switch (code) {
    case kLoginStateIdle:
        m_connecting = false;
        EnableInputs(true);
        messenger->PostState(3, 0);
        break;
    case kLoginStateConnecting:
        m_connecting = true;
        EnableInputs(false);
        messenger->PostState(3, 1);
        break;
    case kLoginStateLoggedIn:
        // Two notices go out, 2 first and then 3. m_connecting and the input lock stay as they
        // were until an idle or quiet state arrives.
        messenger->PostState(2, 1);
        messenger->PostState(3, 2);
        break;
    case kLoginStateQuiet:
        m_connecting = false;
        EnableInputs(true);
        break;
    default:
        break;
    }
}

// Cancel is left out on purpose of use: it must stay clickable while connecting, when it asks the
// trade dialog to break off.
void CLoginDlg::EnableInputs(bool enable)
{
    m_inputsEnabled = enable;
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.EnableWindow(enable);
    if (m_passwordBox.GetSafeHwnd() != nullptr)
        m_passwordBox.EnableWindow(enable);
    if (m_loginButton.GetSafeHwnd() != nullptr)
        m_loginButton.EnableWindow(enable ? TRUE : FALSE);
}

void CLoginDlg::StartCountdown(int seconds, UINT periodMs)
{
    // Without a window the count is stored but no timer runs, so it does not move.
    m_countdown = seconds;
    if (GetSafeHwnd() != nullptr)
        SetTimer(kTimerPopupCountdown, periodMs, nullptr);
}

void CLoginDlg::StopCountdown()
{
    if (GetSafeHwnd() != nullptr)
        KillTimer(kTimerPopupCountdown);
}

void CLoginDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerPopupCountdown) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // The text appears only for the last five steps: started at 10, the first four ticks give 9 to
    // 6 silently and the fifth shows 5. The timer keeps ticking until StopCountdown is called.
    --m_countdown;
    if (m_countdown <= 5) {
        CString text;
        text.Format(LangText(kReconnectCountdownText).GetString(), m_countdown);
        SetStatusText(text, 0);
    }
}

void CLoginDlg::OnLoginClicked()
{
    ::PostMessage(m_tradeDialog, WM_TRADE_CONNECT, 0, 0);
}

void CLoginDlg::OnCancelClicked()
{
    // While connecting, wParam 1 marks the request as a cancel, where login sends 0, and the popup
    // stays open. Otherwise cancel closes the trade dialog.
    if (m_connecting)
        ::PostMessage(m_tradeDialog, WM_TRADE_CONNECT, 1, 0);
    else
        OnCancel();
}

void CLoginDlg::OnOK()
{
    // Enter arrives here. The base method is not called, since it would end the dialog.
    OnLoginClicked();
}

void CLoginDlg::OnCancel()
{
    ::PostMessage(m_tradeDialog, WM_CLOSE, 0, 0);
    // The popup is only hidden, not ended, so its boxes keep their contents; closing is left to
    // the trade dialog, which gets WM_CLOSE.
    ShowWindow(SW_HIDE);
}
