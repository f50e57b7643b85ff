#pragma once
// What the session tests share: the trading sandbox (program folder, manual clock, fresh stores),
// recording stand-ins of the dialog's neighbours, a login window that records what the messenger
// posts, and a fixture that runs the local broker's trade service in this process on free
// loopback ports with server lists pointing at it.

#include "testsupport/QuietNeighbours.h"
#include "testsupport/TradingTestSupport.h"

#include "platform/net/IoThread.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeService.h"
#include "outside/stashbook/Stashbook.h"
#include "trading/session/SessionNeighbours.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CBrasswickerDlg;
class CLoginDlg;

namespace pxr9::trading::session::testing {

using pxr9::trading::testing::RecordingWindow;
using pxr9::trading::testing::TradingSandbox;

// The shell and login-window stand-ins: every call is a line ("RequestReLogin <text>").
class RecordingNeighbours final : public IShellLink, public ILoginWindowLink, public IPushNoticeSink
{
public:
    [[nodiscard]] static std::string OpenStorePath() { return CStashbook::GetInstance()->GetUserDbPath().ToUtf8(); }

    // IShellLink
    void RequestReLogin(const CString& text) override { calls.push_back("RequestReLogin " + text.ToUtf8()); }
    int ShowMessageDlg(const CString& text) override
    {
        calls.push_back("ShowMessageDlg " + text.ToUtf8());
        return 1;
    }
    int AskMessageDlg(const CString& text) override
    {
        calls.push_back("AskMessageDlg " + text.ToUtf8());
        return answer;
    }
    int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags) override
    {
        calls.push_back("ShowMessageDlgEx " + text.ToUtf8() + " | " + caption.ToUtf8() + " | " + std::to_string(flags));
        return answer;
    }
    void ShowTradePane(int command, HWND) override { calls.push_back("ShowTradePane " + std::to_string(command)); }
    void ClearStatusTradeTexts() override { calls.push_back("ClearStatusTradeTexts"); }
    void RepaintStatusBar() override {}
    void ShowTradeMessage(const TradeMsgInfo& message) override
    {
        calls.push_back("StatusBar " + message.content.ToUtf8());
    }
    void ReloadLogo(const CString&) override {}
    void RebuildToolbar() override { calls.push_back("RebuildToolbar"); }
    void RefreshToolbarAfterLogin() override {}
    void ReloadUserModes() override { calls.push_back(WithState("ReloadUserModes")); }
    void RefreshAfterAccountSwitch() override { calls.push_back(WithState("RefreshAfterAccountSwitch")); }
    // With the store open at the time (the account's folder tells whose store it is).
    void SaveUserSession() override { calls.push_back(WithState("SaveUserSession " + OpenStorePath())); }
    void LoadUserPages() override
    {
        calls.push_back(WithState("LoadUserPages " + OpenStorePath()));
        if (onLoadUserPages)
            onLoadUserPages();
    }
    void EndWebSession() override { calls.push_back(WithState("EndWebSession")); }
    void OpenWebSession() override { calls.push_back(WithState("OpenWebSession")); }
    void NotifyMiniMode(int kind, bool switched) override
    {
        calls.push_back("NotifyMiniMode " + std::to_string(kind) + (switched ? " switched" : ""));
    }
    void RefreshMiniModeSkin() override { calls.push_back("RefreshMiniModeSkin"); }
    void RefreshViews() override { calls.push_back("RefreshViews"); }
    void NotifyPanesConfigChanged() override { calls.push_back("NotifyPanesConfigChanged"); }
    void ShowSymbolInViews(int codeId, int value) override
    {
        calls.push_back("ShowSymbolInViews " + std::to_string(codeId) + " " + std::to_string(value));
    }
    [[nodiscard]] int DockMode() const override { return dockMode; }
    [[nodiscard]] bool HasMainFrame() const override { return mainFrame; }
    void ApplyTopMost(bool on) override { calls.push_back(on ? "ApplyTopMost on" : "ApplyTopMost off"); }
    void SetSpeedTestDemo(bool demo) override { calls.push_back(demo ? "SpeedTestDemo on" : "SpeedTestDemo off"); }
    void CloseMainWindow() override { calls.push_back("CloseMainWindow"); }
    // ILoginWindowLink
    void StartTradeLogin() override
    {
        calls.push_back(WithState("StartTradeLogin"));
        if (onStartTradeLogin)
            onStartTradeLogin();
    }
    void TradeServersUnreachable() override { calls.push_back("TradeServersUnreachable"); }
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const override
    {
        return host == tradeHostRewrite.first ? tradeHostRewrite.second : host;
    }
    [[nodiscard]] bool IsPhoneLogin() const override { return false; }
    [[nodiscard]] CString GetPhoneNumber() const override { return {}; }
    void SetTradeCompanyId(int) override {}
    // IPushNoticeSink
    void Attach(HWND) override {}
    void OnLiveList(LPARAM) override {}
    void OnPushMessage(int kind, const std::string& json) override
    {
        calls.push_back("Push " + std::to_string(kind) + " " + json);
    }
    bool ClosePopup(HWND popup) override
    {
        closedPopups.push_back(popup);
        return true;
    }
    void OnLiveReminder() override {}
    void DestroyAllPopups() override {}

    [[nodiscard]] int Count(const std::string& prefix) const;

    std::vector<std::string> calls;
    std::vector<HWND> closedPopups;
    int answer = 1; // what the message dialogs answer
    int dockMode = 1;
    bool mainFrame = true;
    // What the login window does when asked to start the trade side (nothing by default).
    std::function<void()> onStartTradeLogin;
    // What the shell does after it was asked to build the pages (nothing by default).
    std::function<void()> onLoadUserPages;
    // When set, the calls of an account change's steps end with " | " and what it tells of the
    // session's state at the call.
    std::function<std::string()> describeState;

    // The domain service's rewrite of one trade host (first becomes second); none while first is empty.
    std::pair<CString, CString> tradeHostRewrite;

private:
    [[nodiscard]] std::string WithState(const std::string& call) const
    {
        return describeState ? call + " | " + describeState() : call;
    }
};

// The login logic's stand-in for the real/demo switch: every call is a line, the credentials the
// switch stores are kept, and the password confirmation answers `confirmAnswer`.
class RecordingRealDemoLogic final : public IRealDemoLogic
{
public:
    void InstallResultCallbacks(HWND dialog) override { resultWindow = dialog; }
    [[nodiscard]] std::string GetFixedKey(int) const override { return fixedKey; }
    [[nodiscard]] CString BuildConfigCenterUrl(const CString& account, const CString&, bool real) override
    {
        return L"https://config.example/loginApi?user=" + account + (real ? L"&real" : L"&demo");
    }
    void StartConfigCenterLogin(const CString& url, HWND, UINT message, int kind) override
    {
        calls.push_back("ConfigCenter " + url.ToUtf8() + " " + std::to_string(message - WM_USER) + " " +
                        std::to_string(kind));
    }
    void QueryBindAccount(const CString& phone, const CString&, int type, HWND) override
    {
        calls.push_back("QueryBindAccount " + phone.ToUtf8() + " " + std::to_string(type));
    }
    void NewDemoAccount(const CString& uuid, const CString& account, const CString&) override
    {
        calls.push_back("NewDemoAccount " + uuid.ToUtf8() + " " + account.ToUtf8());
    }
    void StartBindCustomer(const CString& account, const CString&, bool real, HWND) override
    {
        calls.push_back("BindCustomer " + account.ToUtf8() + (real ? " real" : " demo"));
    }
    void SetOfferAfterBind(int agreed) override { offerAfterBind = agreed; }
    [[nodiscard]] std::optional<int> TakeOfferAfterBind() override
    {
        return std::exchange(offerAfterBind, std::nullopt);
    }
    void ClearPendingBind(bool real) override
    {
        calls.push_back(real ? "ClearPendingBind real" : "ClearPendingBind demo");
    }
    [[nodiscard]] CString GetPhoneNo() const override { return phone; }
    void SetLoginInfo(const CString&, const CString& account, const CString& password, bool real) override
    {
        loginAccount = account;
        loginPassword = password;
        loginReal = real;
    }
    void SetLoginWindowCredentials(const CString& account, const CString&) override
    {
        calls.push_back("LoginWindowCredentials " + account.ToUtf8());
    }
    [[nodiscard]] CString FormatReplyError(const CString& reply, const CString& code) const override
    {
        return L"reply[" + reply + L"|" + code + L"]";
    }
    [[nodiscard]] CString FormatErrorCode(const CString& code, const CString& message) const override
    {
        return L"code[" + code + L"|" + message + L"]";
    }
    [[nodiscard]] CString BuildAddInfoQuery(int, const CString&, const CString& phoneNumber,
                                            const CString& uuid) const override
    {
        return L"?phone=" + phoneNumber + L"&uuid=" + uuid;
    }
    int ConfirmPassword(const CString& realAccount, const CString& demoAccount, const CString& message, int,
                        BindConfirmation confirmation) override
    {
        lastConfirmation = confirmation;
        calls.push_back("ConfirmPassword " + realAccount.ToUtf8() + " " + demoAccount.ToUtf8() + " " +
                        message.ToUtf8());
        return confirmAnswer;
    }
    void ShowBindDemoAccounts(const std::vector<PhoneAccountRecord>& accounts, const CString&, int) override
    {
        calls.push_back("BindDemoAccounts " + std::to_string(accounts.size()));
    }
    void ShowBindRealAccount(const CString& account, const CString&, const std::vector<PhoneAccountRecord>&,
                             const CString&, int) override
    {
        calls.push_back("BindRealAccount " + account.ToUtf8());
    }

    [[nodiscard]] int Count(const std::string& prefix) const;

    std::vector<std::string> calls;
    HWND resultWindow = nullptr;
    CString phone;
    CString loginAccount;
    CString loginPassword;
    bool loginReal = false;
    int confirmAnswer = 0;
    BindConfirmation lastConfirmation; // the flags of the last password confirmation
    std::optional<int> offerAfterBind;
    std::string fixedKey = "3141592653589793";
};

// A speed test that measures nothing and answers the results it is given.
class ScriptedSpeedTest final : public ISpeedTest
{
public:
    void Init() override {}
    void SetResultTarget(HWND, UINT) override {}
    void SetDemo(bool) override {}
    void Stop() override {}
    [[nodiscard]] std::list<SpeedTestResult> Results(int) override { return results; }

    std::list<SpeedTestResult> results;
};

// The binding picture's fetches, recorded instead of run.
class RecordingBindingPicture final : public IAccountBindingPicture
{
public:
    void Start(const CString& account, const CString& password, HWND) override
    {
        starts.emplace_back(account, password);
    }

    std::vector<std::pair<CString, CString>> starts;
};

// The hosted trade windows with a waiting window and the web pages with a browser, both recorded.
class RecordingWebAndWindows final : public pxr9::trading::testing::QuietTradeWindows, public IWebPages
{
public:
    void InsertRealInfo(const TradeMsgInfo& message) override
    {
        calls.push_back("InsertRealInfo " + message.content.ToUtf8());
    }
    [[nodiscard]] HWND PanelWindow() const override { return panelWindow; }
    [[nodiscard]] bool HasPanelWindow() const override { return panelWindow != nullptr; }
    void RefreshAllProductNames() override { calls.push_back("RefreshAllProductNames"); }
    void DestroyAll() override { calls.push_back("DestroyAll"); }
    void CloseSessionWindows() override { calls.push_back("CloseSessionWindows"); }
    void ResetAccountWindows() override { calls.push_back("ResetAccountWindows"); }
    void ClearPanel() override { calls.push_back("ClearPanel"); }
    void CloseUnsentOrders() override { calls.push_back("CloseUnsentOrders"); }
    void ShowContractTerms(const std::string& table) override { contractTerms.push_back(table); }
    void CreateAll(HWND host) override { calls.push_back(host != nullptr ? "CreateAll hosted" : "CreateAll"); }
    void ShowWaiting() override { waiting = true; }
    void HideWaiting() override { waiting = false; }
    void ApplySkin() override { calls.push_back("ApplySkin"); }
    void RefreshAll() override { calls.push_back("RefreshAll"); }
    void ClearOrderProducts() override { calls.push_back("ClearOrderProducts"); }
    void ShowAccount() override { calls.push_back("ShowAccount"); }
    void SelectPanelTab(PanelTab tab) override
    {
        calls.push_back("SelectPanelTab " + std::to_string(static_cast<int>(tab)));
    }
    void CentrePanel() override { calls.push_back("CentrePanel"); }
    void ShowInterestCentred() override { calls.push_back("ShowInterestCentred"); }
    void ShowPanel() override
    {
        calls.push_back("ShowPanel");
        panelVisible = true;
    }
    void BringPanelToTop() override { calls.push_back("BringPanelToTop"); }
    void RestorePanelFloatSize() override { calls.push_back("RestorePanelFloatSize"); }
    [[nodiscard]] bool IsPanelVisible() const override { return panelVisible; }
    void SetTopMost(bool on) override { calls.push_back(on ? "SetTopMost on" : "SetTopMost off"); }
    void SetWebWindowsTopMost(bool on) override
    {
        calls.push_back(on ? "SetWebWindowsTopMost on" : "SetWebWindowsTopMost off");
    }
    void ApplyTimeZone() override { calls.push_back("ApplyTimeZone"); }
    [[nodiscard]] bool IsOrderOpen() const override { return orderOpen; }
    void RaiseOrder() override { calls.push_back("RaiseOrder"); }
    void OpenOrder(const OrderWndParam& param) override
    {
        calls.push_back("OpenOrder " + std::to_string(param.codeId) + " " + param.tradeName.ToUtf8() + " " +
                        std::to_string(pxr9::qkconnect::DirectionCode(param.direction)) + " " +
                        std::to_string(param.orderKind));
    }
    int SubmitFlashOrder(const PXR9_DATA_ORDER& order) override
    {
        calls.push_back("SubmitFlashOrder " + std::to_string(order.dir));
        flashVolume = order.volume;
        flashRange = static_cast<int>(order.range);
        return flashAccepts ? 1 : 0;
    }
    void OpenOrderForPending(const PXR9_DATA_ORDER& order, int mode) override
    {
        calls.push_back("OpenOrderForPending " + std::to_string(order.id) + " " + std::to_string(mode));
        pendingOrderPrice = order.price;
    }
    void OpenStopForPosition(const PXR9_CHICANG_INDENT& row, int mode) override
    {
        calls.push_back("OpenStopForPosition " + std::to_string(mode));
        stopLoss = row.stoploss;
    }
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT&) override { calls.push_back("OpenCloseForPosition"); }

    void OpenSignOnPage(ReportWindow window, int page) override { Record("SignOn", window, page); }
    void OpenNewsPage(ReportWindow window, int page) override { Record("News", window, page); }
    void OpenDefaultPage(ReportWindow window) override { Record("Default", window, 0); }
    void OpenPanelTradeRecord() override { Record("PanelTradeRecord", kReportPanel, 0); }
    [[nodiscard]] bool CanReloadFirstNews() const override { return false; }
    void ReloadFirstNews() override {}
    void ClearWebMessages() override { calls.push_back("ClearWebMessages"); }
    void ShowMessageCenter(int page) override { calls.push_back("MessageCenter " + std::to_string(page)); }
    [[nodiscard]] CString GetPageUrl(int page) const override
    {
        CString url = pageUrl;
        url.Replace(L"{n}", CString(std::to_string(page)).GetString());
        return url;
    }
    [[nodiscard]] CString GetWebIndexUrl() const override { return webIndex; }
    [[nodiscard]] CString GetRedirectReportUrl() const override { return L"https://report.example"; }
    [[nodiscard]] CString RewriteUrl(const CString& url) const override { return url; }
    void OpenInBrowser(const CString& url) override { opened.push_back(url.ToUtf8()); }
    void OpenSignedPage(const CString& url) override { signedPages.push_back(url.ToUtf8()); }

    [[nodiscard]] int Count(const std::string& prefix) const;

    bool waiting = false;
    bool panelVisible = false;
    HWND panelWindow = nullptr;
    bool orderOpen = false;
    std::vector<std::string> contractTerms;
    bool flashAccepts = true;
    double flashVolume = 0; // the lots and the range of the last flash order
    int flashRange = -1;
    double pendingOrderPrice = 0;
    double stopLoss = 0;
    std::vector<std::string> calls;
    std::vector<std::string> opened;
    std::vector<std::string> signedPages;           // addresses with a token, shown in the program's window
    CString pageUrl = L"https://pages.example/{n}"; // {n}: the page number
    CString webIndex;

private:
    void Record(const char* kind, ReportWindow window, int page)
    {
        calls.push_back(std::string(kind) + " " + std::to_string(window) + " " + std::to_string(page));
    }
};

// The configuration: the company of the sandbox's accounts, the remembered trade server, the
// backup-list flag.
void UseCompanyOne();
void RememberTradeServer(const wchar_t* host, int port);
[[nodiscard]] bool IsBackupListInUse();

// Delivers messages until the condition holds or `limit` of real time passed (network events arrive
// on other threads); true when it holds.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));
// Lets pending network events arrive and be handled (a short real-time settle with pumping).
void Settle();

// The messenger's posts to the login window: (wParam, lParam) pairs of the state messages.
std::vector<std::pair<WPARAM, LPARAM>> StateMessages(const RecordingWindow& loginWindow);
// The status texts the messenger posted (wParam 0 or 1), taken from their payloads.
std::vector<std::string> StatusTexts(RecordingWindow& loginWindow);

// The application key of the keys file shipped beside the test program: the sandbox's
// config/keys.ini and the broker (in-process, or the pxr9-sim program, which reads the shipped file)
// share it.
[[nodiscard]] std::string ShippedAppKey();

class BrokerFixture : public ::testing::Test
{
protected:
    BrokerFixture();
    ~BrokerFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Writes the trade and market server lists: the trade hosts as given (port 0 with "127.0.0.1"
    // means the broker's trade port), the broker's market port.
    void WriteServerLists(const std::vector<std::pair<std::string, int>>& tradeHosts, int count = -1);
    // Starts the module as the login window does, connecting at once.
    void StartModule(const wchar_t* account = L"80001", const wchar_t* password = L"123456");
    // Advances the manual clock by `ms` in steps, delivering messages and timers at each step.
    void Advance(std::int64_t ms, std::int64_t stepMs = 500);
    void OnService(const std::function<void(sim::TradeService&)>& task);
    [[nodiscard]] std::size_t Count(sim::CountedRequest request);
    // Starts a second broker (the same accounts) and names only its ports in the server lists of
    // the environment ("real" or "demo"): a session in that environment reaches no other broker.
    void GiveEnvironmentItsOwnBroker(const std::string& environment);
    // What the environment's own broker counted.
    [[nodiscard]] std::size_t CountAtOwnBroker(sim::CountedRequest request);
    // Logs in (the demo account 80001 unless another is given) and waits for the hand-over and the
    // market channel's login.
    void LoginAndLoad(const wchar_t* account = L"80001", const wchar_t* password = L"123456");
    [[nodiscard]] CBrasswickerDlg& Dialog();
    [[nodiscard]] CLoginDlg& Popup();
    [[nodiscard]] int TradePort() const { return m_tradePort; }
    [[nodiscard]] int MarketPort() const { return m_marketPort; }
    // The number of logged-in hand-overs the login window was told of (wParam 2).
    [[nodiscard]] int HandOvers() const;

    // The neighbours the fixture's module starts with.
    [[nodiscard]] SessionNeighbours Given();
    // The login window restarts the trade side with the credentials the switch stored, as the real
    // one does (Brasswick::start, connecting at once).
    void RestartTradeSideOnRequest();

    // Points the server lists at a broker's ports (the in-process one's by default).
    void UseBrokerPorts(int tradePort, int marketPort);

    TradingSandbox sandbox;
    // The order windows and the message sink the module starts with; none: the recording stand-in
    // `web`.
    pxr9::trading::IOrderWindows* orderWindows = nullptr;
    pxr9::trading::ITradeMessageSink* messageSink = nullptr;
    // The hosted trade windows and the positions panel the module starts with; none: the recording
    // stand-in `web`.
    IEmbeddedTradeWindows* tradeWindows = nullptr;
    pxr9::trading::IPositionsPanel* positionsPanel = nullptr;
    RecordingWindow loginWindow;
    RecordingNeighbours neighbours;
    RecordingRealDemoLogic logic;
    RecordingWebAndWindows web;
    // The proxy of the sandbox's server lists (none unless a test writes one).
    SetWebProxySettings proxy;
    // The system's diagnostics stay out of the session tests.
    pxr9::trading::testing::QuietDiagnostics quietDiagnostics;
    ScriptedSpeedTest speedTest;
    RecordingBindingPicture bindingPicture;

private:
    sim::SymbolCatalog m_symbols;
    net::IoThread m_io{"session-broker"};
    [[nodiscard]] std::unique_ptr<sim::TradeService> StartBroker();
    void WriteEnvironmentServerList(const std::string& environment, const std::string& list);

    std::unique_ptr<sim::TradeService> m_service;
    std::unique_ptr<sim::TradeService> m_environmentService; // GiveEnvironmentItsOwnBroker
    int m_tradePort = 0;
    int m_marketPort = 0;
};

} // namespace pxr9::trading::session::testing
