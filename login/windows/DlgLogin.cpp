/*
 * Runs the login window, which paints its own captions, links and icons and hosts child controls
 * for the account, the password and the login button. m_layout supplies the rectangles for
 * painting, invalidating and placing the controls, so these agree. OnInitDialog maps the messages,
 * loads the skin, sizes the window, creates the controls and then fills in the accounts, and that
 * order matters. Clicks and service replies come back as window messages, some carrying a payload
 * that the handler has to take. m_bBusy holds back input during a login, and IsPasswordPanel
 * decides between the password and the QR panel.
 */
#include "login/windows/DlgLogin.h"

#include "login/AdService.h"
#include "login/QrLoginClient.h"
#include "login/ServerListRequest.h"
#include "login/windows/DlgPhoneMultiAccount.h"
#include "web/OpenApiClient.h"

#include "login/LoginMessages.h"

#include "foundation/AppMessenger.h"
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/RememberedPasswords.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Pen.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/ShellServices.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

#include <algorithm>
#include <string_view>
#include <utility>

using pxr9::login::windows::LoginLayout;

namespace {

// The painted texts' colours of a theme, and the window's own fill where the background picture
// is missing. The light theme's are darker, so they stay readable on its light background.
struct LoginColors
{
    // Also colours the language caption and its arrow, the short lines beside the registration
    // links and both captions of the QR panel.
    COLORREF link;
    COLORREF remember;
    COLORREF status;
    COLORREF background;
};
constexpr LoginColors kDarkColors{RGB(142, 193, 255), RGB(254, 242, 218), RGB(254, 104, 104), RGB(22, 34, 58)};
constexpr LoginColors kLightColors{RGB(24, 92, 180), RGB(52, 60, 76), RGB(200, 36, 36), RGB(226, 234, 246)};

// Asks the configuration on each call, so a theme switch reaches the texts at the next paint. The
// pictures change only when LoadSkin runs, which is why PrepareShow compares the two.
const LoginColors& Colors()
{
    return CConfig::GetInstance()->IsWhiteStyle() ? kLightColors : kDarkColors;
}
// The password edit's field inside its frame picture: its own fill, and no frame line of its own.
constexpr COLORREF kPasswordField = RGB(241, 244, 252);
// One colour for both themes, because the field's fill does not change with the theme either.
constexpr COLORREF kPasswordText = RGB(62, 77, 119);
// Serves as the box's size on screen and as the step between the two states stacked in the
// checkbox picture.
constexpr int kCheckCell = 16;
constexpr UINT kRememberText = 12886;
constexpr UINT kLoginText = 23432;
// The login button's caption once the window was relabelled (a relogin, a language choice).
constexpr UINT kReloginText = 8264;
constexpr UINT kDeleteText = 13892;
constexpr UINT kDeleteCaption = 13888;
// The text of the client settings that captions the window.
constexpr int kCaptionText = 3;
// The configured web pages of the three links (CClientConfig::GetWebUrl).
constexpr int kRegisterRealPage = 1;
constexpr int kRegisterDemoPage = 2;
constexpr int kForgotPasswordPage = 3;
// The client settings' switch that keeps the window in simplified Chinese ("onlychsimple").
constexpr int kOnlySimplifiedSwitch = 10;
// The band at the top of the window that drags it.
constexpr int kDragBand = 40;

// The language chooser: the languages by number, the flag of each, and the chooser's look.
constexpr std::array<const wchar_t*, 3> kLanguageNames{L"简体", L"繁體", L"English"};
// Entry n here, entry n of kLanguageNames, item n of the chooser and the value n of m_nLanguage
// mean the same language, so a new language has to take the same position in both arrays.
constexpr std::array<const wchar_t*, 3> kLanguageFlags{L"lang_zhs.png", L"lang_zht.png", L"lang_en.png"};
constexpr int kFlagGap = 4;
constexpr int kArrowHalf = 4;

// The QR panel's title and the text beside its download icon.
constexpr UINT kQrTitleText = 96390;
constexpr UINT kQrDownloadText = 96391;
constexpr UINT kOneLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// Returns null when the file cannot be loaded, dropping whatever the loader may have left in the
// pointer. Callers therefore test for null or draw through DrawPicture.
std::unique_ptr<CBitmap> LoadPicture(const CString& path)
{
    std::unique_ptr<CBitmap> picture;
    if (!LoadImageFromFile(path, picture))
        picture.reset();
    return picture;
}

// A null picture is skipped, so a skin file that is absent leaves a gap and the rest of the window
// still paints.
void DrawPicture(CDC& dc, CBitmap* picture, int x, int y)
{
    if (picture != nullptr)
        DrawPngImage(&dc, picture, x, y);
}

} // namespace

// Describes the window with a template built in memory and prepares the fonts and the password
// brush, which the controls use later. No window exists yet; CreateLoginWindow makes it.
CDlgLogin::CDlgLogin(pxr9::login::windows::ILoginWindowHost& host, CWnd* parent)
    : CDialog(kTemplateId, parent), m_host(host)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kDefaultWidth, kDefaultHeight);
    dialogTemplate.style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    SetDialogTemplate(dialogTemplate);
    m_buttonFont.CreateFont(28, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 136, 0, 0, PROOF_QUALITY, 0, L"微软雅黑");
    m_inputFont.CreateFont(22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 136, 0, 0, PROOF_QUALITY, 0, L"Arial");
    m_textFont.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 136, 0, 0, PROOF_QUALITY, 0, L"微软雅黑");
    m_statusFont.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 136, 0, 0, PROOF_QUALITY, 0, L"微软雅黑");
    m_passwordBrush.CreateSolidBrush(kPasswordField);
    // The default account chooser is modal and returns an empty string when the dialog ends with
    // anything but IDOK, so an empty result means that no account was picked.
    m_chooser = [](const std::vector<CString>& accounts) {
        CDlgPhoneMultiAccount chooser;
        chooser.SetAccountList(accounts);
        return chooser.DoModal() == IDOK ? chooser.GetSelectedAccount() : CString();
    };
    m_nLanguage = CLangPublic::CurrentLanguage();
}

// Without a window there is nothing to undo. Otherwise the timers and both notification
// registrations go first, while the handle is still valid; after DestroyWindow there would be no
// handle left to unregister.
CDlgLogin::~CDlgLogin()
{
    if (GetSafeHwnd() == nullptr)
        return;
    KillLoginTimers();
    CData::GetInstance()->GetDict().RemoveWnd(GetSafeHwnd());
    CState::GetInstance()->RemoveWnd(GetSafeHwnd());
    DestroyWindow();
}

BOOL CDlgLogin::CreateLoginWindow()
{
    return Create(kTemplateId, GetParent());
}

BOOL CDlgLogin::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Comes before the registrations and services below, so that their messages already find a
    // handler.
    MapMessages();
    if (!pxr9::ui::SetProgramIcon(*this))
        WriteRunLog(1, L"CDlgLogin: the program icon cannot be read.");
    CClientConfig* client = CClientConfig::GetInstance();
    m_strRegDemo = client->GetRegDemoTexts();
    m_strRegReal = client->GetRegRealTexts();
    m_strRegPwd = client->GetRegPwdTexts();
    SetWindowText(client->GetClientText(kCaptionText));
    CConfig* config = CConfig::GetInstance();
    m_nDemo = config->IsDemo() ? 1 : 0;
    // Has to precede the sizing, because the window takes the size of the background picture. The
    // controls do not exist yet, so LoadSkin's handle checks pass them over and CreateControls
    // dresses them later.
    LoadSkin();
    CRect client_rect(0, 0, kDefaultWidth, kDefaultHeight);
    if (m_background != nullptr)
        client_rect = CRect(CPoint(0, 0), m_background->GetSize());
    // Only the size counts here; CenterWindow sets the position at the end, once the size is
    // known.
    SetWindowPos(nullptr, 0, 0, client_rect.Width(), client_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CreateControls();
    // The destructor takes back this registration and the next one, so a further AddWnd needs its
    // RemoveWnd there.
    CData::GetInstance()->GetDict().AddWnd(GetSafeHwnd());
    CState::GetInstance()->AddWnd(GetSafeHwnd());
    LoadAccounts();
    m_busyAnimation.Load(::GetAppDir() + L"linking.gif");
    m_busyAnimation.m_bTransparent = true;
    LayoutControls();
    // The QR-code panel, when the brand offers it.
    if (client->GetClientIniInt(L"FUNCCTL", L"scanQrcode", 0) != 0) {
        // The company id is text: wcstol reads its leading decimal digits and gives 0 if there are
        // none, so such an id asks for the key of company 0.
        EnableQrLogin(client->GetQrCodeUrl().ToUtf8(),
                      client->GetAppKey(static_cast<int>(wcstol(config->GetCompanyId().GetString(), nullptr, 10))));
    }
    if (pxr9::login::IsAdLoginEnable())
        pxr9::login::CAdService::GetInstance()->Start(GetSafeHwnd(), pxr9::login::AdSettings::FromConfig());
    CenterWindow();
    return TRUE;
}

// Connects each message to its handler. The lambdas capture this, so they must not be called after
// the window object is gone. Where lParam carries a payload, TakePayload takes it over and must
// run once per message; a zero lParam means there is no payload and is checked first.
void CDlgLogin::MapMessages()
{
    MapMessage(WM_LOGIN_BUTTON, [this](WPARAM, LPARAM) { return LRESULT{OnBtnLogin()}; });
    MapMessage(WM_LOGIN_MARKET_CONNECT, [this](WPARAM what, LPARAM) { return LRESULT{OnConnectMarket(int(what))}; });
    MapMessage(WM_LOGIN_LANGUAGE,
               [this](WPARAM index, LPARAM) { return LRESULT{OnLanguageChosen(static_cast<int>(index))}; });
    // Starts a timer instead of logging in here. Setting a timer whose id is already running
    // restarts its wait, so several requests in quick succession do not pile up.
    MapMessage(WM_LOGIN_RELOGIN, [this](WPARAM, LPARAM) {
        SetTimer(kReloginTimer, kReloginDelayMs, nullptr);
        return LRESULT{0};
    });
    MapMessage(WM_LOGIN_TRADE_STATE, [this](WPARAM state, LPARAM lParam) {
        OnTradeLoginState(int(state), lParam);
        return LRESULT{0};
    });
    MapMessage(WM_DATA_NOTIFY,
               [this](WPARAM kind, LPARAM lParam) { return LRESULT{OnDataNotify(int(kind), int(lParam))}; });
    // A zero lParam reaches ExecuteLogin as a null result, so that method has to cope with null.
    // WM_PHONE_ACCOUNTS below turns the same case into an empty string.
    MapMessage(WM_LOGIN_RESULT, [this](WPARAM, LPARAM lParam) {
        ExecuteLogin(lParam != 0 ? pxr9::core::TakePayload<pxr9::login::LoginByPhoneResult>(lParam) : nullptr);
        return LRESULT{0};
    });
    MapMessage(WM_PHONE_ACCOUNTS, [this](WPARAM, LPARAM lParam) {
        OnPhoneAccounts(lParam != 0 ? *pxr9::core::TakePayload<std::string>(lParam) : std::string());
        return LRESULT{0};
    });
    // The record goes on as the raw lParam, unlike the payloads above, so taking it is left to
    // OnBindResult. The demo result below shares that handler.
    MapMessage(WM_BIND_REAL_RESULT, [this](WPARAM failed, LPARAM record) {
        OnBindResult(failed, record);
        return LRESULT{0};
    });
    MapMessage(WM_BIND_DEMO_RESULT, [this](WPARAM failed, LPARAM record) {
        OnBindResult(failed, record);
        return LRESULT{0};
    });
    MapMessage(pxr9::login::WM_QR_IMAGE, [this](WPARAM length, LPARAM codeId) {
        OnQrImage(length, codeId);
        return LRESULT{0};
    });
    MapMessage(pxr9::login::WM_QR_STATE, [this](WPARAM state, LPARAM) {
        OnQrState(int(state));
        return LRESULT{0};
    });
    MapMessage(WM_LOGIN_DELETE_ACCOUNT, [this](WPARAM index, LPARAM) {
        OnDeleteAccount(int(index));
        return LRESULT{0};
    });
    MapMessage(WM_ACCOUNT_KIND, [this](WPARAM, LPARAM lParam) {
        if (lParam != 0)
            OnAccountKind(*pxr9::core::TakePayload<std::string>(lParam));
        return LRESULT{0};
    });
    MapMessage(WM_LOGIN_LEAVE_QR, [this](WPARAM, LPARAM) {
        LeaveQrPanel();
        return LRESULT{0};
    });
    // The advertisement service's pass ended, or the banner is asked for again.
    for (const UINT message : {WM_LOGIN_AD, WM_AD_READY}) {
        // Both messages name an advertisement slot, and those for a slot other than the login
        // banner's are ignored.
        MapMessage(message, [this](WPARAM slot, LPARAM) {
            if (slot == static_cast<WPARAM>(pxr9::login::kAdLoginSlot))
                OnLoginAd();
            return LRESULT{0};
        });
    }
    MapMessage(WM_OPENAPI_RESULT, [this](WPARAM status, LPARAM) {
        OnOpenApiResult(int(status));
        return LRESULT{0};
    });
    // A reply of an earlier login is dropped (its text is freed with the message).
    const auto mapServerList = [this](UINT message, int (CDlgLogin::*handler)(const std::string&)) {
        MapMessage(message, [this, handler](WPARAM round, LPARAM lParam) {
            // Taken before the round is compared, since returning first would leak the text of a
            // late reply. If m_nLoginRound is 5, a reply sent for round 4 is freed here and its
            // handler is not called.
            const auto reply = lParam != 0 ? pxr9::core::TakePayload<std::string>(lParam) : nullptr;
            if (round != m_nLoginRound)
                return LRESULT{0};
            return LRESULT{(this->*handler)(reply != nullptr ? *reply : std::string())};
        });
    };
    mapServerList(WM_SERVERLIST_BACKUP, &CDlgLogin::OnBackupTradeList);
    mapServerList(WM_SERVERLIST_MARKET, &CDlgLogin::OnBackupMarketList);
    mapServerList(WM_SERVERLIST_USER, &CDlgLogin::OnUserServerList);
}

// Creates the children with preliminary rectangles; LayoutControls later fits the two boxes into
// their frames. The fonts are passed by pointer and belong to this window.
void CDlgLogin::CreateControls()
{
    m_accountBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                        m_layout.Rect(LoginLayout::kAccountBox), this, kAccountBoxId);
    m_accountBox.SetFont(&m_inputFont);
    // LoadSkin has already run, but without a box it could not attach the delete button, so this
    // is done again here.
    DressAccountBox();
    m_passwordEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                          m_layout.Rect(LoginLayout::kPasswordEdit), this, kPasswordEditId);
    m_passwordEdit.SetFont(&m_inputFont);
    // Goes with OnCtlColor, which supplies the field's text colour and its brush, including the
    // hint picture for an empty field.
    m_passwordEdit.SetColoursFromParent(true);
    // SetPasswordText may have been called before the edit existed; the stored text is brought in
    // here.
    m_passwordEdit.SetWindowText(m_strPassword);
    m_loginButton.Create(LoadLangText(kLoginText), m_layout.Rect(LoginLayout::kLoginButton), this, kLoginButtonId);
    m_loginButton.SetImage(SkinFile(L"login-btn2.png"), 4, CPngButton2::kStacked);
    m_loginButton.m_pFont = &m_buttonFont;
    m_loginButton.m_crText = RGB(255, 255, 255);
    // A click comes back to this window as WM_LOGIN_BUTTON, which MapMessages routes to
    // OnBtnLogin.
    m_loginButton.m_nClickMessage = WM_LOGIN_BUTTON;
    CreateLanguageMenu();
}

void CDlgLogin::CreateLanguageMenu()
{
    // Loads the flags of all the languages even if fewer are offered below, because
    // DrawLanguageButton picks its flag by m_nLanguage and not by menu item.
    for (std::size_t language = 0; language < kLanguageFlags.size(); ++language)
        m_languageFlags.at(language) = LoadPicture(::GetAppDir() + L"img/" + kLanguageFlags.at(language));
    m_languageMenu.m_crBk = RGB(255, 255, 255);
    m_languageMenu.m_crHot = RGB(237, 237, 237);
    m_languageMenu.m_crText = RGB(85, 85, 85);
    m_languageMenu.m_crFrame = RGB(140, 204, 199);
    m_languageMenu.m_pFont = &m_textFont;
    m_languageMenu.m_pOwnerWnd = this;
    m_languageMenu.m_nMessage = WM_LOGIN_LANGUAGE;
    m_languageMenu.Create(this, kLanguageMenuId);
    // A brand kept in simplified Chinese offers nothing else; the item's index is the language.
    const std::size_t offered =
        CClientConfig::GetInstance()->IsFuncEnabled(kOnlySimplifiedSwitch) ? 1 : kLanguageNames.size();
    for (std::size_t language = 0; language < offered; ++language) {
        // The menu gets a plain pointer while m_languageFlags keeps ownership, so the flags must
        // not be reloaded or freed while the menu still shows them. A flag that failed to load
        // gives an item with text alone.
        CBitmap* flag = m_languageFlags.at(language).get();
        m_languageMenu.AddItem(kLanguageNames.at(language), flag != nullptr, flag);
    }
}

void CDlgLogin::ToggleLanguageMenu()
{
    // The same click opens and closes the chooser, depending on whether it is visible now.
    if (m_languageMenu.IsWindowVisible()) {
        m_languageMenu.ShowAt(FALSE, 0, 0);
        return;
    }
    // A press on the button itself leaves the chooser to the button's own click.
    const CRect button = m_layout.Rect(LoginLayout::kLanguage);
    // This rectangle is converted to screen coordinates, whereas ShowAt below is given client
    // coordinates. Keep the two apart when moving the button.
    m_languageMenu.m_rcExclude = button;
    ClientToScreen(&m_languageMenu.m_rcExclude);
    m_languageMenu.ShowAt(TRUE, button.left, button.bottom + 2);
}

void CDlgLogin::DrawLanguageButton(CDC& dc)
{
    // The array lookups below use at(), which throws for an index out of range, so an unknown
    // language leaves the button undrawn.
    if (m_nLanguage < 0 || m_nLanguage >= static_cast<int>(kLanguageNames.size()))
        return;
    const CRect button = m_layout.Rect(LoginLayout::kLanguage);
    const int middle = (button.top + button.bottom) / 2;
    int captionLeft = button.left;
    // Without a flag the caption starts at the button's left edge; with one it moves right by the
    // flag's width plus the gap.
    if (CBitmap* flag = m_languageFlags.at(static_cast<std::size_t>(m_nLanguage)).get(); flag != nullptr) {
        const CSize size = flag->GetSize();
        DrawPicture(dc, flag, button.left, middle - size.cy / 2);
        captionLeft += size.cx + kFlagGap;
    }
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(Colors().link);
    // Leaves 2 * 4 + 4 = 12 pixels free on the right, so a long caption is cut off before it runs
    // into the arrow.
    CRect caption(captionLeft, button.top, button.right - 2 * kArrowHalf - kFlagGap, button.bottom);
    dc.DrawText(kLanguageNames.at(static_cast<std::size_t>(m_nLanguage)), &caption,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
    // The arrow: a small filled triangle pointing down.
    const int arrowCentre = button.right - kArrowHalf - 1;
    // With arrowCentre 100 and middle 20 the corners are (96, 18), (104, 18) and (100, 22): eight
    // pixels wide, four high and centred on the caption's line.
    const POINT arrow[] = {{arrowCentre - kArrowHalf, middle - 2},
                           {arrowCentre + kArrowHalf, middle - 2},
                           {arrowCentre, middle + kArrowHalf - 2}};
    CPen pen(PS_SOLID, 1, Colors().link);
    CBrush fill(Colors().link);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Polygon(arrow, 3);
    // The old objects go back before pen and fill are destroyed at the end of the method; GDI
    // objects must not be deleted while a device context still has them selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// The returned path need not exist: only the light variant is checked, and the shared one is
// returned untested. Callers have to handle a failed load.
CString CDlgLogin::SkinFile(const wchar_t* name) const
{
    // The light theme's pictures lie in the brand's img/white/ folder; a picture without a light
    // twin is shared.
    const CString folder = CConfig::GetInstance()->GetCompanyPath() + L"img/";
    if (CConfig::GetInstance()->IsWhiteStyle()) {
        const CString light = folder + L"white/" + name;
        if (pxr9::core::FileExists(light))
            return light;
    }
    return folder + name;
}

CString CDlgLogin::ProgramImage(const wchar_t* name) const
{
    return ::GetAppDir() + L"img/qrcode/" + name;
}

void CDlgLogin::LoadSkin()
{
    // Remembers which theme the pictures belong to, for the comparison in PrepareShow.
    m_bLightSkin = CConfig::GetInstance()->IsWhiteStyle();
    // A background that fails to load leaves the previous one in place, while the other pictures
    // below become null and are then not drawn.
    if (auto background = LoadPicture(SkinFile(L"new_login_bk.bmp")); background != nullptr)
        m_background = std::move(background);
    m_minimizeImage = LoadPicture(SkinFile(L"btn-min.png"));
    m_closeImage = LoadPicture(SkinFile(L"btn-close.png"));
    m_accountLabel = LoadPicture(SkinFile(L"lable-account.png"));
    m_passwordLabel = LoadPicture(SkinFile(L"lable-pwd.png"));
    m_checkbox = LoadPicture(SkinFile(L"checkbox.png"));
    m_accountFrame = LoadPicture(SkinFile(L"cmb-bk.png"));
    m_passwordFrame = LoadPicture(SkinFile(L"pwd-edit-bk.png"));
    m_switchToQr = LoadPicture(ProgramImage(L"right_sqcode.png"));
    m_switchToPassword = LoadPicture(ProgramImage(L"right_computer.png"));
    m_qrDownload = LoadPicture(ProgramImage(L"loginappdown.png"));
    m_qrScanned = LoadPicture(ProgramImage(L"sqlogin_success.png"));
    m_qrExpired = LoadPicture(ProgramImage(L"sqlogin_fail.png"));
    m_accountDelete = LoadPicture(SkinFile(L"cmb_close.png"));
    // The old brush is deleted first, because the new one is created in the same object. If there
    // is no cue picture the brush stays empty, and OnCtlColor falls back to the plain fill.
    m_cueBrush.DeleteObject();
    if (const auto cue = LoadPicture(SkinFile(L"cue-pwd.bmp")); cue != nullptr)
        m_cueBrush.CreatePatternBrush(cue.get());
    if (m_passwordEdit.GetSafeHwnd() != nullptr)
        m_passwordEdit.Invalidate();
    if (m_loginButton.GetSafeHwnd() != nullptr)
        m_loginButton.SetImage(SkinFile(L"login-btn2.png"), 4, CPngButton2::kStacked);
    // The delete picture has just been replaced, so the account box must be given the new one.
    DressAccountBox();
}

void CDlgLogin::DressAccountBox()
{
    // Covers the first LoadSkin, which runs before the box exists, and a skin without a delete
    // picture.
    if (m_accountBox.GetSafeHwnd() == nullptr || m_accountDelete == nullptr)
        return;
    // Each remembered account's delete button asks to delete it, as the Delete key does.
    m_accountBox.SetRowButton(*m_accountDelete, [this](int row) {
        // Posted rather than called, so the question and the removal of the row run after the box
        // has finished with the click. The list may change in between, which is why
        // OnDeleteAccount checks the index again.
        if (GetSafeHwnd() != nullptr && row < m_accountBox.GetCount())
            PostMessage(WM_LOGIN_DELETE_ACCOUNT, static_cast<WPARAM>(row), 0);
    });
}

// Stores the type before anything is reloaded, so that whatever the skin paths and the caption
// take from the configuration already reflects it. Works without a window too; then just the
// caption and the repaint are left out.
void CDlgLogin::ApplyAccountType(int type)
{
    CConfig::GetInstance()->m_strAccountType.Format(L"%d", type);
    // The brand's pictures, the account box's delete button and the login button among them.
    LoadSkin();
    m_busyAnimation.Load(CConfig::GetInstance()->GetCompanyPath() + L"linking.gif");
    if (GetSafeHwnd() != nullptr) {
        SetWindowText(CClientConfig::GetInstance()->GetClientText(kCaptionText));
        Invalidate(FALSE);
    }
}

// Can run while the window is being set up, before the controls exist; LayoutControls tests each
// handle for that reason.
void CDlgLogin::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
    Invalidate(FALSE);
}

// Recomputes m_layout from the client size before anything else, since the positions below and
// later painting read from it. Call it whenever the size changes.
void CDlgLogin::LayoutControls()
{
    CRect client;
    GetClientRect(&client);
    m_layout.Layout(client.Width(), client.Height());
    const auto place = [](CWnd& control, const CRect& rect) {
        if (control.GetSafeHwnd() != nullptr)
            control.MoveWindow(&rect);
    };
    // The boxes sit inside their frames.
    const CRect accountFrame = m_layout.AccountFrame();
    // The margins keep the frame picture visible around the box. An account frame of 200 by 40
    // gives a box of 194 by 28, and a password frame of that size gives 190 by 28.
    place(m_accountBox,
          CRect(accountFrame.left + 3, accountFrame.top + 6, accountFrame.right - 3, accountFrame.bottom - 6));
    const CRect passwordFrame = m_layout.PasswordFrame();
    place(m_passwordEdit,
          CRect(passwordFrame.left + 5, passwordFrame.top + 6, passwordFrame.right - 5, passwordFrame.bottom - 6));
    place(m_loginButton, m_layout.Rect(LoginLayout::kLoginButton));
    const CRect status = m_layout.Rect(LoginLayout::kStatus);
    // The animation is no child window: it gets a target rectangle here and is drawn by
    // DrawStatus, so it has to be told about each new layout.
    m_busyAnimation.SetTargetRect(GetSafeHwnd(), CRect(m_layout.Rect(LoginLayout::kLoginButton).left + 70,
                                                       status.top + 6, status.right, status.bottom));
}

// Reports the background as erased without touching it. OnPaint covers the whole client area from
// a memory picture, and erasing first would make the window flicker.
BOOL CDlgLogin::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Colours the password edit and leaves other controls to the base class. The brushes are members
// because Windows uses the returned handle after this method has ended.
HBRUSH CDlgLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() != m_passwordEdit.GetSafeHwnd())
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kPasswordText);
    // An empty field is filled with the cue picture, which serves as its hint; as soon as there is
    // text the plain fill is used.
    const bool hint = m_passwordEdit.GetWindowTextLength() == 0 && m_cueBrush.GetSafeHandle() != nullptr;
    return hint ? static_cast<HBRUSH>(m_cueBrush) : static_cast<HBRUSH>(m_passwordBrush);
}

void CDlgLogin::OnPaint()
{
    {
        // The inner block ends both contexts, dc before the paintDC it draws to, ahead of the log
        // entry below.
        CPaintDC paintDC(this);
        CRect client;
        GetClientRect(&client);
        CMemDCLy dc(&paintDC, client);
        PaintWindow(dc, client);
    }
    // The first picture of the window is where the start-up ends for the user: the run log marks it
    // once, for whoever measures the start.
    if (!std::exchange(m_bPainted, true))
        WriteRunLog(1, L"The login window is painted.");
}

// Paints from back to front: the background has to come first because it covers the whole client
// area, and the panel in use comes last.
void CDlgLogin::PaintWindow(CDC& dc, const CRect& client)
{
    if (m_background != nullptr)
        DrawPngImageRect(&dc, m_background.get(), 0, 0, client.Width(), client.Height());
    else
        dc.FillSolidRect(&client, Colors().background);
    // Keeps the texts below from filling a box of background colour behind their letters.
    dc.SetBkMode(TRANSPARENT);
    DrawCaptionButtons(dc);
    DrawLanguageButton(dc);
    DrawBanner(dc);
    DrawLinks(dc);
    DrawStatus(dc);
    if (IsPasswordPanel())
        DrawPasswordPanel(dc);
    else
        DrawQrPanel(dc);
}

void CDlgLogin::DrawBanner(CDC& dc)
{
    if (m_bannerPicture == nullptr || !pxr9::login::IsAdLoginEnable())
        return;
    // At its own size from the banner's corner, clipped to the banner.
    const CRect banner = m_layout.Rect(LoginLayout::kBanner);
    const CSize size = m_bannerPicture->GetSize();
    // A picture of 400 by 120 in a banner of 320 by 100 shows its top left 320 by 100 pixels; a
    // smaller picture keeps its size and is not stretched.
    const CSize shown(std::min<int>(size.cx, banner.Width()), std::min<int>(size.cy, banner.Height()));
    DrawImageSourceRect(&dc, m_bannerPicture.get(), CRect(banner.TopLeft(), shown), 0, shown.cx, shown.cy);
}

// Replaces link, title, file and picture together. Without an advertisement all four are cleared,
// so an old link cannot remain behind a banner that has gone.
void CDlgLogin::OnLoginAd()
{
    const std::optional<pxr9::login::AdPicture> picture =
        pxr9::login::CAdService::GetInstance()->GetAdPicture(pxr9::login::kAdLoginSlot, pxr9::login::kAdReal);
    m_strAdLink = picture ? CString(picture->link) : CString();
    m_strAdTitle = picture ? CString(picture->title) : CString();
    m_strAdFile = picture ? picture->file : CString();
    m_bannerPicture = picture ? LoadPicture(m_strAdFile) : nullptr;
    InvalidateRegion(LoginLayout::kBanner);
}

// Looks for the file again on each call. If it has been deleted, the loaded picture is still
// painted but no longer reacts to the mouse.
bool CDlgLogin::IsBannerClickable() const
{
    return pxr9::login::IsAdLoginEnable() && !m_strAdLink.IsEmpty() && pxr9::core::FileExists(m_strAdFile);
}

void CDlgLogin::DrawCaptionButtons(CDC& dc)
{
    // Three states stacked: normal, hover, pressed.
    for (const auto& [region, picture] : {std::pair{int(LoginLayout::kMinimize), m_minimizeImage.get()},
                                          std::pair{int(LoginLayout::kClose), m_closeImage.get()}}) {
        if (picture == nullptr)
            continue;
        const CRect rect = m_layout.Rect(region);
        const CSize size = picture->GetSize();
        const int state = m_nHot == region ? 1 : 0;
        // Selects the strip by its top edge: in a picture 60 pixels high the normal state starts
        // at 0 and the hover state at 20, each 20 high.
        DrawImageSourceRect(&dc, picture, rect, state * size.cy / 3, size.cx, size.cy / 3);
    }
}

CString CDlgLogin::LinkText(int which) const
{
    // Clamped so that an unexpected language number still gives a text: -1 reads slot 0 and 5
    // reads slot 2. DrawLanguageButton draws nothing in that case.
    const auto slot = static_cast<std::size_t>(std::clamp(m_nLanguage, 0, 2));
    switch (which) {
    case LoginLayout::kRegisterDemo:
        return m_strRegDemo[slot];
    case LoginLayout::kRegisterReal:
        return m_strRegReal[slot];
    default:
        return m_strRegPwd[slot];
    }
}

void CDlgLogin::DrawLinks(CDC& dc)
{
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(Colors().link);
    CPen pen(PS_SOLID, 1, Colors().link);
    CPen* oldPen = dc.SelectObject(&pen);
    for (const int region : {int(LoginLayout::kRegisterDemo), int(LoginLayout::kRegisterReal)}) {
        CRect rect = m_layout.Rect(region);
        // The link text may be wider than its region: it grows to the right, and the short lines
        // beside it follow.
        CRect measure = rect;
        const CString text = LinkText(region);
        // DT_CALCRECT only measures the text and draws nothing. For a region 100 wide and a text
        // 130 wide the right edge moves out by 30, and the line on the right starts 5 pixels after
        // that.
        dc.DrawText(text, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        // The wider rectangle is local and m_layout keeps the region as it was, so
        // InvalidateRegion needs a margin of its own for these links.
        rect.right = std::max(rect.right, measure.right);
        dc.DrawText(text, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        const int middle = (rect.top + rect.bottom) / 2;
        dc.MoveTo(rect.left - 35, middle);
        dc.LineTo(rect.left - 5, middle);
        dc.MoveTo(rect.right + 5, middle);
        dc.LineTo(rect.right + 30, middle);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void CDlgLogin::DrawStatus(CDC& dc)
{
    // The animation takes the place of the status text, so a text set during a login becomes
    // visible when the busy state ends.
    if (m_bBusy) {
        m_busyAnimation.DrawTarget(GetSafeHwnd(), &dc);
        return;
    }
    if (m_strStatus.IsEmpty())
        return;
    CFont* oldFont = dc.SelectObject(&m_statusFont);
    dc.SetTextColor(Colors().status);
    pxr9::gui::DrawPaintedCaption(dc, StatusCaption());
    dc.SelectObject(oldFont);
}

// This builder and the ones below give text, font, rectangle and format in one value, used for
// painting and by GetPaintedTexts alike. Change a caption here and both follow.
pxr9::gui::PaintedCaption CDlgLogin::StatusCaption() const
{
    return {m_strStatus, pxr9::gui::NamedFont(m_statusFont), m_layout.Rect(LoginLayout::kStatus),
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS};
}

pxr9::gui::PaintedCaption CDlgLogin::RememberCaption() const
{
    const CRect remember = m_layout.Rect(LoginLayout::kRemember);
    // Starting 20 pixels in leaves room for the 16 pixel box and a gap of 4.
    return {LoadLangText(kRememberText), pxr9::gui::NamedFont(m_textFont),
            CRect(remember.left + 20, remember.top - 2, remember.left + 100, remember.top + 18), kOneLine};
}

pxr9::gui::PaintedCaption CDlgLogin::ForgotPasswordCaption() const
{
    return {LinkText(LoginLayout::kForgotPassword), pxr9::gui::NamedFont(m_textFont),
            m_layout.Rect(LoginLayout::kForgotPassword), kOneLine};
}

pxr9::gui::PaintedCaption CDlgLogin::QrTitleCaption() const
{
    return {LoadLangText(kQrTitleText), pxr9::gui::NamedFont(m_textFont), m_layout.Rect(LoginLayout::kQrTitle),
            DT_CENTER | DT_VCENTER | DT_SINGLELINE};
}

pxr9::gui::PaintedCaption CDlgLogin::QrDownloadCaption() const
{
    // The text starts beside the icon and runs up to the corner switch.
    CRect download = m_layout.Rect(LoginLayout::kQrDownloadText);
    // Only the left and right edges are replaced; the height stays that of the text's own region.
    download.left = m_layout.Rect(LoginLayout::kQrDownloadIcon).right + 4;
    download.right = m_layout.Rect(LoginLayout::kPanelSwitch).left - 4;
    return {LoadLangText(kQrDownloadText), pxr9::gui::NamedFont(m_textFont), download, kOneLine};
}

// Lists captions that are on screen at this moment. Its conditions have to match those of
// DrawStatus and PaintWindow, or it would report a text that is not painted. The registration
// links and the language caption are not part of it.
std::vector<pxr9::gui::PaintedCaption> CDlgLogin::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    if (!m_bBusy && !m_strStatus.IsEmpty())
        texts.push_back(StatusCaption());
    if (IsPasswordPanel()) {
        texts.push_back(RememberCaption());
        texts.push_back(ForgotPasswordCaption());
    } else {
        texts.push_back(QrTitleCaption());
        texts.push_back(QrDownloadCaption());
    }
    return texts;
}

void CDlgLogin::DrawPasswordPanel(CDC& dc)
{
    const CRect accountLabel = m_layout.Rect(LoginLayout::kAccountLabel);
    const CRect passwordLabel = m_layout.Rect(LoginLayout::kPasswordLabel);
    DrawPicture(dc, m_accountLabel.get(), accountLabel.left, accountLabel.top + 2);
    DrawPicture(dc, m_passwordLabel.get(), passwordLabel.left, passwordLabel.top + 2);
    DrawPicture(dc, m_passwordFrame.get(), m_layout.PasswordFrame().left, m_layout.PasswordFrame().top);
    DrawPicture(dc, m_accountFrame.get(), m_layout.AccountFrame().left, m_layout.AccountFrame().top);
    const CRect remember = m_layout.Rect(LoginLayout::kRemember);
    if (m_checkbox != nullptr) {
        // The unticked box lies at the top of the picture and the ticked one 16 pixels below it.
        const int cell = m_nRemember != 0 ? kCheckCell : 0;
        CDC source;
        source.CreateCompatibleDC(&dc);
        CBitmap* old = source.SelectObject(m_checkbox.get());
        dc.BitBlt(remember.left, remember.top, kCheckCell, kCheckCell, &source, 0, cell, SRCCOPY);
        // A bitmap can be selected into one device context at a time, so it is released here for
        // the next paint.
        source.SelectObject(old);
    }
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(Colors().remember);
    pxr9::gui::DrawPaintedCaption(dc, RememberCaption());
    dc.SetTextColor(Colors().link);
    pxr9::gui::DrawPaintedCaption(dc, ForgotPasswordCaption());
    dc.SelectObject(oldFont);
    // The switch appears only with a QR client present, the same condition under which
    // OnRegionClick accepts a click on it.
    if (m_qr != nullptr) {
        const CRect corner = m_layout.Rect(LoginLayout::kPanelSwitch);
        DrawPicture(dc, m_switchToQr.get(), corner.left, corner.top);
    }
}

void CDlgLogin::DrawQrPanel(CDC& dc)
{
    const CRect corner = m_layout.Rect(LoginLayout::kPanelSwitch);
    DrawPicture(dc, m_switchToPassword.get(), corner.left, corner.top);
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(Colors().link);
    pxr9::gui::DrawPaintedCaption(dc, QrTitleCaption());
    const CRect icon = m_layout.Rect(LoginLayout::kQrDownloadIcon);
    DrawPicture(dc, m_qrDownload.get(), icon.left, icon.top);
    pxr9::gui::DrawPaintedCaption(dc, QrDownloadCaption());
    dc.SelectObject(oldFont);
    const CRect picture = m_layout.Rect(LoginLayout::kQrPicture);
    if (m_qrPicture != nullptr)
        DrawPngImageRect(&dc, m_qrPicture.get(), picture.left, picture.top, picture.right, picture.bottom);
    const CRect overlay = m_layout.Rect(LoginLayout::kQrOverlay);
    // State 1 lays the scanned picture over the code and state 3 the expired one; in other states
    // the code stays uncovered.
    if (m_nQrState == 1)
        DrawPicture(dc, m_qrScanned.get(), overlay.left, overlay.top);
    else if (m_nQrState == 3)
        DrawPicture(dc, m_qrExpired.get(), overlay.left, overlay.top);
}

// Answering HTCAPTION lets Windows drag the window by its top band: a point at y 39 drags, one at
// y 40 does not. The three buttons in the band are left out, since as caption they would get no
// client mouse messages and could not be clicked.
LRESULT CDlgLogin::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    const int region = HitTest(client);
    if (client.y >= 0 && client.y < kDragBand && region != LoginLayout::kMinimize && region != LoginLayout::kClose &&
        region != LoginLayout::kLanguage)
        return HTCAPTION;
    return HTCLIENT;
}

// A negative region means none and is ignored, so callers can pass an old m_nHot unchecked. The
// margin of 40 on the left takes in the line that starts 35 pixels before a link, and the 200 on
// the right a long text with its line.
void CDlgLogin::InvalidateRegion(int region)
{
    if (region < 0 || GetSafeHwnd() == nullptr)
        return;
    CRect rect = m_layout.Rect(region);
    // Link texts may run past their region (see DrawLinks).
    if (region == LoginLayout::kRegisterDemo || region == LoginLayout::kRegisterReal)
        rect.InflateRect(40, 0, 200, 0);
    InvalidateRect(&rect, FALSE);
}

void CDlgLogin::OnMouseMove(UINT, CPoint point)
{
    const int hot = HitTest(point);
    if (hot != m_nHot && IsPasswordPanel()) {
        // These tests rely on the numeric order of the regions: those below kRegisterDemo are
        // repainted when the pointer enters them. Inserting a region into the layout's list can
        // change which ones react.
        if (m_nHot >= 0 && (hot < 0 || hot < LoginLayout::kRegisterDemo))
            InvalidateRegion(m_nHot);
        if (hot >= 0 && hot < LoginLayout::kRegisterDemo)
            InvalidateRegion(hot);
        if (hot == LoginLayout::kForgotPassword)
            InvalidateRegion(hot);
    }
    // Updated after the comparisons, which need the old value. Invalidating merely queues a paint,
    // so the painting already sees the new region.
    m_nHot = hot;
    const bool hand =
        (IsPasswordPanel() && (hot == LoginLayout::kRegisterDemo || hot == LoginLayout::kForgotPassword)) ||
        hot == LoginLayout::kRegisterReal || (hot == LoginLayout::kLanguage && !m_bBusy) ||
        (hot == LoginLayout::kBanner && IsBannerClickable());
    ::SetCursor(::LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
}

void CDlgLogin::OnLButtonUp(UINT, CPoint point)
{
    const int old = m_nHot;
    // The region is taken from the point of release, and both the old and the new one are
    // repainted because the hover state may have moved.
    m_nHot = HitTest(point);
    InvalidateRegion(old);
    InvalidateRegion(m_nHot);
    OnRegionClick(m_nHot, point);
}

void CDlgLogin::OnRegionClick(int region, const CPoint& point)
{
    switch (region) {
    case LoginLayout::kMinimize:
        ShowWindow(SW_MINIMIZE);
        // The pointer leaves the window without a further mouse move, and the button would
        // otherwise still look hovered when the window is restored.
        m_nHot = LoginLayout::kNone;
        return;
    case LoginLayout::kClose:
        OnCancel();
        return;
    case LoginLayout::kLanguage:
        if (!m_bBusy)
            ToggleLanguageMenu();
        return;
    case LoginLayout::kRemember:
        if (!m_bBusy) {
            m_nRemember = m_nRemember != 0 ? 0 : 1;
            InvalidateRegion(LoginLayout::kRemember);
        }
        return;
    case LoginLayout::kPanelSwitch:
        if (!m_bBusy && m_qr != nullptr)
            SetQrMode(!m_bQrPanel);
        return;
    case LoginLayout::kRegisterDemo:
        if (!m_bBusy)
            OpenConfiguredPage(kRegisterDemoPage);
        return;
    case LoginLayout::kRegisterReal:
        if (!m_bBusy)
            OpenConfiguredPage(kRegisterRealPage);
        return;
    case LoginLayout::kForgotPassword:
        if (m_qr == nullptr || IsPasswordPanel())
            OpenConfiguredPage(kForgotPasswordPage);
        return;
    case LoginLayout::kBanner:
        // Only a web address of the broker's advertisement leaves the program.
        if (IsBannerClickable() && pxr9::gui::IsHttpAddress(m_strAdLink))
            m_browser(m_strAdLink);
        return;
    default:
        break;
    }
    // Reached only for regions without a case above, since those return. A click on the QR picture
    // while its panel is open fetches a new code, whatever state the present one is in.
    if (m_qr != nullptr && m_bQrPanel && m_layout.Rect(LoginLayout::kQrPicture).PtInRect(point))
        FetchQrCode();
}

void CDlgLogin::OpenConfiguredPage(int page)
{
    const CString url = pxr9::foundation::ConfiguredPageUrl(page);
    // Only web addresses leave the program: for none (or a brand file naming another scheme) the
    // trader is told the page has no address.
    if (pxr9::gui::IsHttpAddress(url)) {
        m_browser(url);
        return;
    }
    WriteRunLog(2, L"CDlgLogin: page %d has no web address, not opened.", page);
    pxr9::gui::TellPageHasNoAddress();
}

BOOL CDlgLogin::PreTranslateMessage(MSG* pMsg)
{
    // Enter is swallowed on the QR panel, so it cannot trigger the login button, whose fields are
    // not in use there. OnOK makes the same check.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !IsPasswordPanel())
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == m_accountBox.GetSafeHwnd() &&
        m_accountBox.GetDroppedState()) {
        // Delete on a dropped-down item removes the remembered account.
        PostMessage(WM_LOGIN_DELETE_ACCOUNT, static_cast<WPARAM>(m_accountBox.GetCurSel()), 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgLogin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kAccountBoxId) {
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            OnAccountSelChange();
            return TRUE;
        }
        if (HIWORD(wParam) == CBN_EDITCHANGE) {
            OnAccountEdit();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Replaces the base behaviour of closing the dialog: confirming starts a login and the window
// stays open.
void CDlgLogin::OnOK()
{
    if (IsPasswordPanel())
        OnBtnLogin();
}

// Closing is left to the host, which is asked and decides; the window does not end itself here.
// The close button comes through here as well.
void CDlgLogin::OnCancel()
{
    m_host.RequestClose();
}

void CDlgLogin::PrepareShow()
{
    // The theme was switched while the window was hidden (the main frame's theme menu): the
    // window wears the pictures of the theme its texts are painted in.
    if (m_bLightSkin != CConfig::GetInstance()->IsWhiteStyle()) {
        LoadSkin();
        Invalidate(FALSE);
    }
    SetStatusText(CString(), 0);
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetFocus();
    // Enables the controls again that an earlier login may have left disabled, and stops the
    // animation.
    ShowBusyState(false);
    CenterWindow();
}

// Unlike PrepareShow this leaves the status text, the busy state and the fields as they are.
void CDlgLogin::RestoreAsLeft()
{
    ShowWindow(SW_RESTORE);
}

// Sets the flag that painting and clicks consult and brings the controls in line with it. An open
// language chooser is hidden first, because its button does not react while the window is busy and
// could not close it.
void CDlgLogin::ShowBusyState(bool busy)
{
    m_bBusy = busy;
    if (busy && m_languageMenu.GetSafeHwnd() != nullptr)
        m_languageMenu.ShowAt(FALSE, 0, 0);
    if (busy)
        m_busyAnimation.Play();
    else
        m_busyAnimation.Stop();
    // The login button is created after the two boxes, so its handle shows that all three exist.
    if (m_loginButton.GetSafeHwnd() != nullptr) {
        m_loginButton.EnableWindow(!busy);
        m_accountBox.EnableWindow(!busy);
        m_passwordEdit.EnableWindow(!busy);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

CString CDlgLogin::GetLoginButtonCaption() const
{
    CString caption;
    if (m_loginButton.GetSafeHwnd() != nullptr)
        m_loginButton.GetWindowText(caption);
    return caption;
}

bool CDlgLogin::IsLoginButtonEnabled() const
{
    return m_loginButton.GetSafeHwnd() != nullptr && m_loginButton.IsWindowEnabled();
}

// The text is stored even without a window and then appears with the first paint. Nothing is
// painted here; a band around the status line and the login button is marked for repainting.
void CDlgLogin::SetStatusText(const CString& text, int kind)
{
    m_strStatus = text;
    m_nStatusKind = kind;
    if (GetSafeHwnd() == nullptr)
        return;
    CRect band = m_layout.Rect(LoginLayout::kStatus);
    band.UnionRect(band, m_layout.Rect(LoginLayout::kLoginButton));
    band.bottom += 30;
    InvalidateRect(&band, FALSE);
}

void CDlgLogin::RefreshTexts()
{
    m_nLanguage = CLangPublic::CurrentLanguage();
    // Overrides the number for this window's own texts and flag; the language held by CLangPublic
    // is not changed here.
    if (CClientConfig::GetInstance()->IsFuncEnabled(kOnlySimplifiedSwitch))
        m_nLanguage = 0;
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(CClientConfig::GetInstance()->GetClientText(kCaptionText));
    m_loginButton.SetWindowText(LoadLangText(kReloginText));
    m_loginButton.Invalidate(FALSE);
    Invalidate(FALSE);
    // The trading windows (the positions panel among them) take the language chosen here too.
    RelabelTradingWindows();
}

void CDlgLogin::RelabelTradingWindows()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->ChangeLanguage();
}

// An index of -1 means that nothing was chosen: it returns 0 and changes nothing. Other indices
// switch the language, relabel the windows and return 1. The choice is not stored here.
int CDlgLogin::OnLanguageSelect(int index)
{
    if (index == -1)
        return 0;
    CLangPublic::GetInstance()->SetLanguage(index);
    RefreshTexts();
    return 1;
}

// The chooser's path, which stores the language as well. A login link goes straight to
// OnLanguageSelect, so its language applies without being saved by it.
int CDlgLogin::OnLanguageChosen(int index)
{
    const int switched = OnLanguageSelect(index);
    if (switched != 0 && !CLangPublic::GetInstance()->SaveSetting())
        WriteRunLog(1, L"CDlgLogin: the language choice could not be stored.");
    return switched;
}

// Once the box exists its text counts, since typing does not update m_strAccount; the member
// serves only until then.
CString CDlgLogin::GetAccountText() const
{
    if (m_accountBox.GetSafeHwnd() == nullptr)
        return m_strAccount;
    CString text;
    m_accountBox.GetWindowText(text);
    return text;
}

CString CDlgLogin::GetPasswordText() const
{
    if (m_passwordEdit.GetSafeHwnd() == nullptr)
        return m_strPassword;
    CString text;
    m_passwordEdit.GetWindowText(text);
    return text;
}

// Sets the member and the box together, so the text is not lost if the box is created later or
// read through either one.
void CDlgLogin::SetAccountText(const CString& account)
{
    m_strAccount = account;
    if (m_accountBox.GetSafeHwnd() != nullptr)
        m_accountBox.SetWindowText(account);
}

void CDlgLogin::SetPasswordText(const CString& password)
{
    m_strPassword = password;
    if (m_passwordEdit.GetSafeHwnd() != nullptr)
        m_passwordEdit.SetWindowText(password);
}

void CDlgLogin::SetRemember(bool remember)
{
    m_nRemember = remember ? 1 : 0;
    InvalidateRegion(LoginLayout::kRemember);
}

void CDlgLogin::SetDemoChoice(bool demo)
{
    m_nDemo = demo ? 1 : 0;
}

void CDlgLogin::PrefillFromUrl(const CString& lang, const CString& accountType, const CString& loginName,
                               const CString& password)
{
    // The link is the trader's intent: a demo link logs its account in to the demo servers whatever
    // its number looks like, a real link to the real ones.
    m_strLinkAccount = loginName;
    CString type = accountType;
    type.MakeLower();
    // Compared in lower case and by its beginning: "REAL" and "real2" give 0, while "demo", an
    // empty type or any other text gives 1.
    m_linkEnvironment = static_cast<BYTE>(std::wstring_view(type.GetString()).starts_with(L"real") ? 0 : 1);
    // A traditional-Chinese link selects traditional Chinese and any other language English (the
    // language numbers are CLangPublic's: 0 simplified, 1 traditional Chinese, 2 English).
    int language = 2;
    // Case does not matter: "zh_cn" gives 0, "zh_TW" and "zh_HK" give 1, and "en" or an empty text
    // keeps the 2 set above.
    if (lang.CompareNoCase(L"zh_CN") == 0)
        language = 0;
    else if (lang.CompareNoCase(L"zh_TW") == 0 || lang.CompareNoCase(L"zh_HK") == 0)
        language = 1;
    OnLanguageSelect(language);
    SetAccountText(loginName);
    // Comes after the account, because OnAccountEdit clears the password when the account text is
    // edited.
    SetPasswordText(password);
}

// --- Remembered accounts ---------------------------------------------------------------------------

void CDlgLogin::LoadAccounts()
{
    // Must run before the list is read, so that m_accounts holds the migrated entries.
    pxr9::foundation::MigrateRememberedPasswords();
    LoadUserAccountList(m_accounts);
    m_accountBox.ResetContent();
    for (const UserAccountInfo& account : m_accounts)
        m_accountBox.AddString(account.strName);
    // With no remembered account the cursor goes into the empty box, and the fields stay as they
    // are.
    if (m_accountBox.GetCount() == 0) {
        m_accountBox.SetFocus();
        return;
    }
    m_accountBox.SetCurSel(0);
    CString first;
    m_accountBox.GetLBText(0, first);
    SetAccountText(first);
    // Called by hand because selecting an entry from code sends no CBN_SELCHANGE.
    OnAccountSelChange();
}

// Fills in what is remembered for the selected account. Password and tick are cleared first, so an
// account without an entry does not inherit those of the one before.
void CDlgLogin::OnAccountSelChange()
{
    SetPasswordText(CString());
    m_nRemember = 0;
    const int selected = m_accountBox.GetCurSel();
    if (selected >= 0 && selected < m_accountBox.GetCount()) {
        CString name;
        m_accountBox.GetLBText(selected, name);
        const UserAccountInfo* entry = nullptr;
        for (const UserAccountInfo& account : m_accounts) {
            if (account.strName == name)
                entry = &account;
        }
        if (entry != nullptr) {
            // The password is opened only for an entry with its tick set. If it cannot be opened
            // the field stays empty, but the tick remains.
            const std::optional<pxr9::foundation::OpenedPassword> password =
                entry->bCheck ? pxr9::foundation::OpenRememberedPassword(entry->strName, entry->strEncrypt)
                              : std::nullopt;
            SetPasswordText(password ? password->password : CString());
            m_nRemember = entry->bCheck ? 1 : 0;
        }
    }
    Invalidate(FALSE);
    CheckAccountKind();
}

// A password belongs to the account it was entered or remembered for, so the first change to the
// name removes it.
void CDlgLogin::OnAccountEdit()
{
    SetPasswordText(CString());
}

void CDlgLogin::CheckAccountKind()
{
    CString text;
    const int selected = m_accountBox.GetCurSel();
    // The list entry is read instead of the box's text, because during CBN_SELCHANGE the edit part
    // still shows the previous account.
    if (selected >= 0)
        m_accountBox.GetLBText(selected, text);
    else
        text = GetAccountText();
    // For a mobile number nothing is applied here and a query is started instead; any other text
    // gets its type and skin at once.
    if (IsMobileNumber(text))
        CConfig::GetInstance()->QueryPhoneAccounts(text);
    else
        ApplyAccountType(CConfig::GetInstance()->GetAccountType(text));
}

void CDlgLogin::OnDeleteAccount(int index)
{
    // The Delete key posts GetCurSel unchecked, which is -1 when nothing is selected, and the list
    // may have shrunk since the message was posted.
    if (index < 0 || index >= m_accountBox.GetCount())
        return;
    CString name;
    m_accountBox.GetLBText(index, name);
    CString question;
    question.Format(LoadLangText(kDeleteText).GetString(), name.GetString());
    if (!pxr9::ui::Accepted(pxr9::ui::ShowMessageDlgEx(question, LoadLangText(kDeleteCaption),
                                                       MB_YESNO | MB_ICONWARNING, GetSafeHwnd())))
        return;
    // If the stored entry cannot be removed, the remembered password and the visible list stay as
    // they were, so the three remain in step.
    if (!RemoveUserAccount(name))
        return;
    pxr9::foundation::ForgetRememberedPassword(name);
    m_accountBox.DeleteString(static_cast<UINT>(index));
    const int count = m_accountBox.GetCount();
    if (count == 0) {
        m_accountBox.SetCurSel(-1);
        m_accountBox.SetWindowText(CString());
    } else {
        // Selects the account that moved into the gap, or the last one if there is none: of three
        // accounts, deleting index 0 selects 0, and deleting index 2 leaves two and selects 1.
        m_accountBox.SetCurSel(std::min(index, count - 1));
    }
    SetPasswordText(CString());
    m_strAccount.Empty();
    // Reloaded before the call below, which looks the selected name up in m_accounts and would
    // otherwise work with the old list.
    LoadUserAccountList(m_accounts);
    OnAccountSelChange();
}
