#pragma once
// CDlgLogin: the terminal's login window, a borderless dialog that paints its own skin. It takes an
// account number or a mobile number and a password, offers the remembered accounts, a QR-code panel
// (when the brand switches it on), a busy animation and a one-line status, and carries one login
// from the login button to the shown main frame:
//   login button -> input check -> mobile number: the phone's accounts (one: log in with it,
//   several: the chooser, none: login by phone through the login logic) | account number: the
//   trading module is started (state 0) and the server test runs -> WM_LOGIN_TRADE_STATE 2 (trade
//   side in) -> WM_LOGIN_MARKET_CONNECT 2 (feed started) -> data kind 18 (feed up, state 7) -> data
//   kind 27 (dictionary) -> AfterLogin hides the window and shows the disclaimer or the main frame.
// Every failure and every time-out leaves the busy state with a text in the status line. Records
// and texts posted to the window belong to it and are freed by the handler (core::TakePayload),
// also when the window is gone (the message system frees payloads of dead windows).
// The window lives on the UI thread; workers reach it only by posted messages.

#include "login/LoginByPhone.h"
#include "login/windows/LoginLayout.h"
#include "login/windows/LoginWindowHost.h"

#include "foundation/ClientConfig.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/UserAccountList.h"
#include "outside/plinthkit/SkinEdit.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "trading/session/LoginWindowLink.h"
#include "ui/GifPlayer.h"
#include "ui/PngButton2.h"
#include "ui/PopMenuWnd.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Messages of the login window (WM_LOGIN_TRADE_STATE, WM_LOGIN_RESULT, WM_PHONE_ACCOUNTS and the
// bind results are defined by their senders).
// Posted by the server test when it is over (wParam 2) or to complete a login (wParam 3); UI thread.
inline constexpr UINT WM_LOGIN_MARKET_CONNECT = WM_USER + 101;
// Posted by the login button; no arguments.
inline constexpr UINT WM_LOGIN_BUTTON = WM_USER + 102;
// The language chooser's choice: wParam the language (-1: none chosen).
inline constexpr UINT WM_LOGIN_LANGUAGE = WM_USER + 105;
// Starts the automatic trade re-login (timer 106).
inline constexpr UINT WM_LOGIN_RELOGIN = WM_USER + 106;
// The kind of an account text: wParam 0, lParam an owned std::string (the text); UI thread.
inline constexpr UINT WM_ACCOUNT_KIND = WM_USER + 5601;
// Leaves the QR panel without telling the QR client; no arguments.
inline constexpr UINT WM_LOGIN_LEAVE_QR = WM_USER + 7788;
// The login banner: wParam 100 asks the advertisement service for the login position again.
inline constexpr UINT WM_LOGIN_AD = WM_USER + 10000;
// Posted by the account box's delete button: wParam the item index.
inline constexpr UINT WM_LOGIN_DELETE_ACCOUNT = WM_USER + 12500;

namespace pxr9::login {
class CLoginLogic;
class QrLoginClient;
class ServerListRequest;
} // namespace pxr9::login

class CDlgLogin final : public CDialog, public pxr9::trading::session::ILoginWindowLink, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kTemplateId = 231;
    static constexpr int kAccountBoxId = 890;
    static constexpr int kPasswordEditId = 1076;
    static constexpr int kLoginButtonId = 100001;
    static constexpr int kLanguageMenuId = 4090;
    // The window's size when the background picture cannot be read.
    static constexpr int kDefaultWidth = 654;
    static constexpr int kDefaultHeight = 400;

    // Timers of the login flow.
    static constexpr UINT_PTR kDictionaryTimer = 103;
    static constexpr UINT kDictionaryTimeoutMs = 60'000;
    static constexpr UINT_PTR kMarketTimer = 105;
    static constexpr UINT kMarketTimeoutMs = 120'000;
    // Names a shorter market time-out in milliseconds for the end-to-end tests, which wait for it
    // without waiting two minutes.
    static constexpr const char* kMarketTimeoutVariable = "PXR9_TEST_MARKET_TIMEOUT_MS";
    static constexpr UINT_PTR kReloginTimer = 106;
    static constexpr UINT kReloginDelayMs = 10'000;
    static constexpr int kReloginLimit = 11;
    static constexpr UINT_PTR kQrPollTimer = 805;
    static constexpr UINT kQrPollMs = 3000;

    // The chooser of the phone's accounts: the chosen account, or empty when the user cancelled.
    using AccountChooser = std::function<CString(const std::vector<CString>& accounts)>;

    CDlgLogin(pxr9::login::windows::ILoginWindowHost& host, CWnd* parent);
    ~CDlgLogin() override;

    // Creates the window (hidden) from its template; FALSE on failure.
    BOOL CreateLoginWindow();
    // Before every showing: empty status, focus on the account box, idle, centred.
    void PrepareShow();
    // Brings the hidden or minimised window back restored as it was left: its status line, busy
    // state and boxes stay, so a login that is running goes on to its end.
    void RestoreAsLeft();
    void ShowBusyState(bool busy);
    void SetStatusText(const CString& text, int kind);
    void RefreshTexts();
    void ApplyAccountType(int type);
    void LoadAccounts();
    void SetQrMode(bool on);
    // Leaves the QR panel for the password panel without touching the QR client's code.
    void LeaveQrPanel();
    [[nodiscard]] bool IsPasswordPanel() const;
    [[nodiscard]] int HitTest(const CPoint& point) const { return m_layout.HitTest(point); }
    void SetDemoChoice(bool demo);
    // Fills the language, the account box and the password edit from a login link; the user starts
    // the login. The link's account type ("real..." real, any other demo) is the environment the
    // link's account logs in to; without one the account number decides, as for a typed account.
    void PrefillFromUrl(const CString& lang, const CString& accountType, const CString& loginName,
                        const CString& password);
    int OnLanguageSelect(int index);
    // A language picked in the window's chooser: switched to, and kept as the user's choice for
    // the next start.
    int OnLanguageChosen(int index);
    void KillLoginTimers();
    // The login button (and Enter).
    int OnBtnLogin();
    // The login logic the window works with (the process's by default; tests give their own, which
    // must outlive the window).
    void SetLoginLogic(pxr9::login::CLoginLogic* logic) { m_logic = logic; }
    // Replaces the phone-account chooser (the modal CDlgPhoneMultiAccount by default).
    void SetAccountChooser(AccountChooser chooser) { m_chooser = std::move(chooser); }
    // Replaces how the links open their web pages (the desktop browser by default); it gets only
    // http and https addresses.
    void SetBrowser(std::function<void(const CString& url)> browser) { m_browser = std::move(browser); }
    // Turns the QR panel on with the QR service's address and the application key; the window makes
    // its QR client and fetches the first code.
    void EnableQrLogin(const std::string& serviceUrl, const std::string& appKey);
    [[nodiscard]] pxr9::login::QrLoginClient* GetQrClient() const { return m_qr.get(); }

    // What tests and the program read.
    [[nodiscard]] bool IsBusy() const { return m_bBusy; }
    // Whether the dictionary-loaded notice of this login arrived.
    [[nodiscard]] bool IsDictionaryReceived() const { return m_bDictReceived; }
    [[nodiscard]] bool IsTradeLoggedIn() const { return m_bTradeLoggedIn; }
    [[nodiscard]] const CString& GetStatusText() const { return m_strStatus; }
    [[nodiscard]] int GetStatusKind() const { return m_nStatusKind; }
    [[nodiscard]] CString GetAccountText() const;
    [[nodiscard]] CString GetPasswordText() const;
    void SetAccountText(const CString& account);
    void SetPasswordText(const CString& password);
    [[nodiscard]] bool IsRemember() const { return m_nRemember != 0; }
    void SetRemember(bool remember);
    [[nodiscard]] int GetQrState() const { return m_nQrState; }
    [[nodiscard]] CBitmap* GetQrPicture() const { return m_qrPicture.get(); }
    [[nodiscard]] bool IsLoginButtonEnabled() const;
    [[nodiscard]] const pxr9::login::windows::LoginLayout& Layout() const { return m_layout; }
    [[nodiscard]] CBitmap* GetBannerPicture() const { return m_bannerPicture.get(); }
    [[nodiscard]] const CString& GetBannerLink() const { return m_strAdLink; }
    // The language chooser that the language button opens.
    [[nodiscard]] CPopMenuWnd& LanguageMenu() { return m_languageMenu; }
    [[nodiscard]] CString GetLoginButtonCaption() const;
    // The password edit (its text shows only as dots).
    [[nodiscard]] CSkinEdit& PasswordEdit() { return m_passwordEdit; }

    // The user chose servers in the speed test. The market feed restarts with the chosen server
    // first and the last test's other servers behind it (nothing without a main frame); the trade
    // side keeps the chosen trade server in the configuration and reconnects to it when the
    // trading window exists.
    void SwitchFeedServer(const CString& host, int port);
    static void SwitchTradeServer(const CString& host, int port);

    // The login's connection state machine: 0 start the trade login and the market speed test, 6 no
    // market server, 7 the market feed is up, 8 market time-out, 9 dictionary time-out, 13 no trade
    // server answered. The main frame's speed test and the trading module drive it too.
    int OnTypeStates(int type);

    // ILoginWindowLink (the trading module)
    void StartTradeLogin() override { OnTypeStates(0); }
    void TradeServersUnreachable() override;
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const override
    {
        return pxr9::foundation::ConfiguredTradeHost(host);
    }
    [[nodiscard]] bool IsPhoneLogin() const override;
    [[nodiscard]] CString GetPhoneNumber() const override;
    void SetTradeCompanyId(int) override {}

    // IPaintedTexts: the status line, and the panel's own texts.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // The password edit's colours: its field colour, or the hint picture while it is empty.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Window (DlgLogin.cpp)
    void MapMessages();
    void CreateControls();
    void LoadSkin();
    void DressAccountBox();
    // The trading windows of the session before (when the trading dialog lives) take the language
    // in use.
    static void RelabelTradingWindows();
    void LayoutControls();
    void DrawPasswordPanel(CDC& dc);
    void DrawQrPanel(CDC& dc);
    void PaintWindow(CDC& dc, const CRect& client);
    void DrawCaptionButtons(CDC& dc);
    // The language button: the flag and name of the window's language over a small arrow.
    void DrawLanguageButton(CDC& dc);
    // The chooser's items: the languages the brand allows, each with its flag.
    void CreateLanguageMenu();
    void ToggleLanguageMenu();
    void DrawBanner(CDC& dc);
    void DrawLinks(CDC& dc);
    void DrawStatus(CDC& dc);
    void OnRegionClick(int region, const CPoint& point);
    // Opens the brand's configured web page (register-real, register-demo, forgotten password).
    void OpenConfiguredPage(int page);
    void OnAccountSelChange();
    void OnAccountEdit();
    void CheckAccountKind();
    void OnDeleteAccount(int index);
    void InvalidateRegion(int region);
    [[nodiscard]] CString SkinFile(const wchar_t* name) const;
    [[nodiscard]] CString ProgramImage(const wchar_t* name) const;
    [[nodiscard]] CString LinkText(int which) const;
    // The texts the window paints beside its pictures, each where and as it is drawn.
    [[nodiscard]] pxr9::gui::PaintedCaption StatusCaption() const;
    [[nodiscard]] pxr9::gui::PaintedCaption RememberCaption() const;
    [[nodiscard]] pxr9::gui::PaintedCaption ForgotPasswordCaption() const;
    [[nodiscard]] pxr9::gui::PaintedCaption QrTitleCaption() const;
    [[nodiscard]] pxr9::gui::PaintedCaption QrDownloadCaption() const;

    // Login flow (DlgLoginFlow.cpp)
    [[nodiscard]] int CheckData();
    void Login();
    void StartLogin(bool real, const CString& account, const CString& password);
    void ExecuteLogin(std::unique_ptr<pxr9::login::LoginByPhoneResult> record);
    void OnPhoneAccounts(std::string accounts);
    void LoginWithAccount(const CString& account);
    void OnBindResult(WPARAM failed, LPARAM record);
    int OnDataNotify(int kind, int lParam);
    int OnConnectMarket(int what);
    void OnTradeLoginState(int state, LPARAM lParam);
    void AfterLogin();
    void FinishAfterDisclaimer();
    // The bank-binding status of the account just logged in: kept in the open-API client; a main
    // frame already shown is asked to check its reminder (else it asks when it shows).
    void OnOpenApiResult(int status);
    // The phone lookup failed without a text of the broker: the user logs the phone's account in
    // as real or demo, or neither.
    void OfferRealDemoRetry(const pxr9::login::LoginByPhoneResult& record);
    // The phone's accounts need their password confirmed (combinations 4103, 4105, 4107); false
    // when the user did not confirm.
    bool ConfirmPhonePassword(const pxr9::login::LoginByPhoneResult& record);
    void OnAccountKind(const std::string& text);
    void RememberAccount();
    [[nodiscard]] pxr9::login::CLoginLogic* LoginLogic() const;
    void RetryTradeLogin();
    void FailLogin(UINT textId, const wchar_t* logLine, bool resetData);
    void StartMarketFeed(const std::vector<pxr9::login::windows::MarketServerResult>& results);
    // Hands the servers to the feed's restart worker (exit, wait, initialise again).
    static void RestartFeed(std::unique_ptr<FeedServerList> servers);
    // The broker's server lists (DlgLoginServerLists.cpp).
    int OnBackupTradeList(const std::string& reply);
    int OnBackupMarketList(const std::string& reply);
    int OnUserServerList(const std::string& reply);
    void RequestServerList(UINT replyMessage);

    // QR panel (DlgLoginQr.cpp)
    void OnQrImage(WPARAM length, LPARAM codeId);
    void OnQrState(int state);
    void FetchQrCode();
    void RestartQrPolling();
    // The password panel's controls show while the QR panel is off.
    void ShowPanelControls();

    // Login banner (DlgLogin.cpp)
    void OnLoginAd();
    [[nodiscard]] bool IsBannerClickable() const;

    pxr9::login::windows::ILoginWindowHost& m_host;
    pxr9::login::windows::LoginLayout m_layout;
    pxr9::login::CLoginLogic* m_logic = nullptr;
    AccountChooser m_chooser;
    std::function<void(const CString& url)> m_browser = [](const CString& url) { pxr9::gui::OpenWebAddress(url); };
    std::unique_ptr<pxr9::login::QrLoginClient> m_qr;
    std::unique_ptr<pxr9::login::ServerListRequest> m_serverListRequest;

    CComboBox m_accountBox;
    CSkinEdit m_passwordEdit;
    CPngButton2 m_loginButton;
    CFont m_buttonFont;
    CFont m_inputFont;
    CFont m_textFont;
    CFont m_statusFont;
    CBrush m_passwordBrush; // the password edit's field
    CBrush m_cueBrush;      // the hint picture ("cue-pwd.bmp") behind an empty password edit
    CGifPlayer m_busyAnimation;
    CPopMenuWnd m_languageMenu;
    // The flags by language number (simplified, traditional Chinese, English).
    std::array<std::unique_ptr<CBitmap>, 3> m_languageFlags;

    std::unique_ptr<CBitmap> m_background;
    std::unique_ptr<CBitmap> m_minimizeImage; // the caption buttons, painted by the window
    std::unique_ptr<CBitmap> m_closeImage;
    std::unique_ptr<CBitmap> m_accountLabel;
    std::unique_ptr<CBitmap> m_passwordLabel;
    std::unique_ptr<CBitmap> m_checkbox;
    std::unique_ptr<CBitmap> m_accountFrame;
    std::unique_ptr<CBitmap> m_passwordFrame;
    std::unique_ptr<CBitmap> m_switchToQr;
    std::unique_ptr<CBitmap> m_switchToPassword;
    std::unique_ptr<CBitmap> m_qrDownload;
    std::unique_ptr<CBitmap> m_qrScanned;
    std::unique_ptr<CBitmap> m_qrExpired;
    std::unique_ptr<CBitmap> m_qrPicture;
    std::unique_ptr<CBitmap> m_accountDelete; // each remembered account's delete button
    std::unique_ptr<CBitmap> m_bannerPicture; // the advertisement of the login position
    CString m_strAdLink;
    CString m_strAdTitle;
    CString m_strAdFile;

    UserAccountList m_accounts;
    CString m_strAccount; // mirrors the boxes while they have no window
    CString m_strPassword;
    CString m_strStatus;
    int m_nStatusKind = 0;
    int m_nDemo = 1;
    // A login link's account and the environment its account type chose (0 real, 1 demo; none: the
    // link named no account type).
    CString m_strLinkAccount;
    std::optional<BYTE> m_linkEnvironment;
    int m_nRemember = 0;
    bool m_bBusy = false;
    bool m_bQrPanel = false;
    bool m_bLightSkin = false; // the theme of the pictures loaded last
    int m_nQrState = 0;
    int m_nHot = pxr9::login::windows::LoginLayout::kNone;
    int m_nLanguage = 0;
    // The brand's link texts, one per language type.
    CClientConfig::LanguageTexts m_strRegDemo;
    CClientConfig::LanguageTexts m_strRegReal;
    CClientConfig::LanguageTexts m_strRegPwd;

    int m_nTradeHostCount = 0;
    bool m_bDictReceived = false;
    bool m_bMarketTestRetried = false;
    int m_nReloginAttempts = 0;
    bool m_bTradeLoggedIn = false;
    bool m_bDisclaimerShown = false;
    bool m_bPainted = false;
    // Each login counts up; a server-list reply of an earlier login is dropped.
    WPARAM m_nLoginRound = 0;
    // The broker's lists asked for in this login: 0 none, 1 the account's own list, 2 the backup.
    int m_nServerListStep = 0;
};
