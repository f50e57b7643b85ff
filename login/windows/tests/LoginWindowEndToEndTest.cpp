// End-to-end: the login window against the broker in this process, driven as a user drives it.

#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"

#include "foundation/AppMessenger.h"
#include "foundation/RememberedPasswords.h"
#include "foundation/UserAccountList.h"
#include "login/LoginMessages.h"
#include "login/QrLoginClient.h"
#include "login/windows/DlgPhoneMultiAccount.h"
#include "outside/stashbook/Stashbook.h"
#include "outside/stashbook/StashbookTypes.h"
#include "platform/core/Messages.h"
#include "platform/core/Profile.h"
#include "platform/gui/ComboRowButton.h"
#include "platform/gui/MessageBox.h"
#include "testsupport/MarketTestSupport.h"
#include "trading/TradeData.h"
#include "testsupport/AnsweredMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::login::windows::testing {
namespace {

class LoginWindowEndToEnd : public LoginWindowFixture
{};

// A left click of the mouse on the dialog's window at the centre of one of its controls: the
// window finds the control under the pointer, as it does for a person's click.
void ClickOnDialog(CWnd& dialog, CWnd& control)
{
    QWidget* target = control.GetWidget();
    QWidget* top = dialog.GetWidget()->window();
    const QPoint centre = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

TEST_F(LoginWindowEndToEnd, AnAccountLogsInThroughTradeSideFeedAndDictionaryToTheMainFrame)
{
    ShowWindow();
    LogIn(L"80001", L"123456");
    EXPECT_TRUE(window->IsBusy());
    EXPECT_FALSE(window->IsLoginButtonEnabled());
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(1, host.disclaimers);
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
}

// The window brought back from the tray while a login runs keeps its busy state and status line:
// the login goes on to the main frame.
TEST_F(LoginWindowEndToEnd, RestoringTheWindowAsLeftDuringALoginLetsTheLoginFinish)
{
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(window->IsBusy());
    const CString status = window->GetStatusText();
    window->ShowWindow(SW_MINIMIZE);
    window->RestoreAsLeft();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsIconic());
    EXPECT_TRUE(window->IsBusy());
    EXPECT_FALSE(window->IsLoginButtonEnabled());
    EXPECT_EQ(status.ToUtf8(), window->GetStatusText().ToUtf8());
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_FALSE(window->IsBusy());
}

// A login link's account type is the environment its account logs in to: a demo link's account
// logs in to the demo servers even when its number is one of the real accounts' pattern.
TEST_F(LoginWindowEndToEnd, ADemoLoginLinkLogsItsAccountInAsADemoAccount)
{
    // The shipped login company, whose real accounts' numbers include 60000001.
    std::string companies = folder.Read("company/setting.ini");
    companies.replace(companies.find("querycompanyid=1"), 16, "querycompanyid=2");
    folder.Write("company/setting.ini", companies);
    ASSERT_TRUE(CConfig::GetInstance()->Init());
    ASSERT_TRUE(CLoginLogic::MatchAccountPattern(CConfig::GetInstance()->GetQueryCompanyId(), L"60000001"));
    ShowWindow();
    window->PrefillFromUrl(L"en", L"demo", L"60000001", L"888888");
    LogIn(L"60000001", L"888888");
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(CString(L"60000001"), CConfig::GetInstance()->GetUserName());
    EXPECT_TRUE(CConfig::GetInstance()->IsDemo());
    EXPECT_EQ(CString(L"Demo"), GetAppMessenger()->m_strEnv);
    EXPECT_EQ(0, logic->GetEnvironment()) << "the stored login: 0 demo, 1 real";
}

TEST_F(LoginWindowEndToEnd, TheAccountsTradeSettingsOfEarlierRunsAreReadAtTheLogin)
{
    // Quick trading (mode 2) and the fixed volume were chosen in an earlier run.
    folder.Write("UserData/80001/TradeSetting.ini", "[TradeSet]\nTradeMode=2\nCloseMode=1\n[VOLSet]\nIsConstVol=1\n");
    ShowWindow();
    LogIn(L"80001", L"123456");
    const TradeSettings& settings = CTradeData::GetInstance()->m_tradeSettings;
    EXPECT_EQ(settings.tradeMode, 2);
    EXPECT_EQ(settings.closeMode, 1);
    EXPECT_TRUE(settings.constVolumeOn);
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(CTradeData::GetInstance()->m_tradeSettings.tradeMode, 2) << "the hand-over keeps them";
}

TEST_F(LoginWindowEndToEnd, ARememberedAccountComesBackWithItsPasswordWhichTheFileDoesNotShow)
{
    ShowWindow();
    window->SetRemember(true);
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    const std::string users = folder.Read("UserData/User.ini");
    EXPECT_NE(users.find("name1=80001"), std::string::npos) << users;
    EXPECT_EQ(users.find("123456"), std::string::npos) << users;

    // The next start offers the account with its password.
    window.reset();
    ShowWindow();
    EXPECT_EQ(CString(L"80001"), window->GetAccountText());
    EXPECT_EQ(CString(L"123456"), window->GetPasswordText());
    EXPECT_TRUE(window->IsRemember());
}

// The desktop's secret store, kept in memory where the test can look.
class MemorySecretStore final : public foundation::ISecretStore
{
public:
    MemorySecretStore() { foundation::detail::UseSecretStore(this); }
    ~MemorySecretStore() override { foundation::detail::UseSecretStore(nullptr); }
    MemorySecretStore(const MemorySecretStore&) = delete;
    MemorySecretStore& operator=(const MemorySecretStore&) = delete;

    bool Store(const CString& account, const CString& password) override
    {
        kept[account.ToUtf8()] = password.ToUtf8();
        return true;
    }
    [[nodiscard]] std::optional<CString> Lookup(const CString& account) override
    {
        const auto found = kept.find(account.ToUtf8());
        return found == kept.end() ? std::nullopt : std::optional<CString>(CString(found->second.c_str()));
    }
    void Clear(const CString& account) override { kept.erase(account.ToUtf8()); }

    std::map<std::string, std::string> kept;
};

TEST_F(LoginWindowEndToEnd, ALoginWithRememberUntickedRemovesTheKeptPasswordFromEveryStore)
{
    MemorySecretStore secrets;
    UserAccountInfo account;
    account.strName = L"80001";
    account.bCheck = true;
    account.nLastTime = 100;
    ASSERT_TRUE(foundation::StoreUserAccount(account, L"123456"));
    ASSERT_EQ(secrets.kept["80001"], "123456");

    ShowWindow();
    ASSERT_EQ(CString(L"123456"), window->GetPasswordText());
    window->SetRemember(false);
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(secrets.kept.count("80001"), 0u);
    const CString users(folder.Path("UserData/User.ini").string());
    EXPECT_EQ(CString(L"0"), core::ReadProfileString(users, L"account", L"check1", L"<none>"));
    EXPECT_EQ(CString(), core::ReadProfileString(users, L"account", L"encrypt1", L"<none>"));

    // The next start offers the account without a password.
    window.reset();
    ShowWindow();
    EXPECT_EQ(CString(L"80001"), window->GetAccountText());
    EXPECT_EQ(CString(), window->GetPasswordText());
}

TEST_F(LoginWindowEndToEnd, ARowsDeleteButtonAsksAndDeletesOnlyThatRememberedAccount)
{
    struct Case
    {
        int answer;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{IDNO, {"80003", "80002", "80001"}}, Case{IDYES, {"80003", "80001"}}}) {
        for (const auto& [name, time] : {std::pair{L"80001", 100}, {L"80002", 200}, {L"80003", 300}}) {
            UserAccountInfo account;
            account.strName = name;
            account.nLastTime = time;
            ASSERT_TRUE(foundation::StoreUserAccount(account, CString()));
        }
        std::vector<CString> asked;
        const ::pxr9::testing::ScopedAnsweredMessages answer([&](const gui::MessageBoxRequest& request) {
            asked.push_back(request.text);
            return c.answer;
        });
        ShowWindow();
        auto* box = qobject_cast<QComboBox*>(window->GetDlgItem(CDlgLogin::kAccountBoxId)->GetWidget());
        ASSERT_NE(box, nullptr);
        box->showPopup();
        QAbstractItemView* list = box->view();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        const QRect button = gui::detail::ComboRowButton::PictureRect(row, QSize(14, 14));
        // The button is drawn on the row: its disc, above the cross, is not the row's colour.
        const QImage shown = list->viewport()->grab().toImage();
        EXPECT_NE(shown.pixelColor(button.center() + QPoint(0, -4)), shown.pixelColor(row.left() + 2, row.top() + 2));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        Until([&] { return !asked.empty(); }, std::chrono::seconds(5));

        ASSERT_EQ(1u, asked.size());
        EXPECT_NE(asked[0].Find(L"80002"), -1) << asked[0].ToUtf8();
        std::vector<std::string> left;
        for (int i = 0; i < box->count(); ++i)
            left.push_back(box->itemText(i).toStdString());
        EXPECT_EQ(c.left, left);
        const std::string users = folder.Read("UserData/User.ini");
        EXPECT_EQ(c.answer == IDYES, users.find("80002") == std::string::npos) << users;
        window.reset();
        std::filesystem::remove(folder.Path("UserData/User.ini"));
    }
}

TEST_F(LoginWindowEndToEnd, APhoneWithOneAccountLogsInWithThatAccount)
{
    ShowWindow();
    LogIn(L"13800000001", L"888888");
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(CString(L"90001"), CConfig::GetInstance()->GetUserName());
}

TEST_F(LoginWindowEndToEnd, APhoneWithSeveralAccountsLetsTheUserChooseInTheChooser)
{
    std::vector<CString> offered;
    ShowWindow();
    // The chooser is the real modal dialog; the user clicks the first row, then the second, then
    // the confirm button, with the mouse on the dialog's window.
    window->SetAccountChooser([this, &offered](const std::vector<CString>& accounts) {
        offered = accounts;
        CDlgPhoneMultiAccount chooser;
        chooser.SetAccountList(accounts);
        QTimer::singleShot(0, [this, &chooser] {
            ClickOnDialog(chooser, chooser.Row(0));
            ClickOnDialog(chooser, chooser.Row(1));
            EXPECT_TRUE(Until([&chooser] { return chooser.Row(1).GetCheck() == TRUE; }, std::chrono::seconds(5)));
            EXPECT_FALSE(chooser.Row(0).GetCheck());
            ClickOnDialog(chooser, *chooser.GetDlgItem(CDlgPhoneMultiAccount::kConfirmId));
        });
        return chooser.DoModal() == IDOK ? chooser.GetSelectedAccount() : CString();
    });
    LogIn(L"13800000002", L"123456");
    ASSERT_TRUE(Until([this] { return host.mainShown || (!window->IsBusy() && !window->GetStatusText().IsEmpty()); }))
        << window->GetStatusText().ToUtf8();
    ASSERT_GE(offered.size(), 2U);
    EXPECT_EQ(offered[1], CConfig::GetInstance()->GetUserName()) << window->GetStatusText().ToUtf8();
    EXPECT_TRUE(host.mainShown) << window->GetStatusText().ToUtf8();
}

TEST_F(LoginWindowEndToEnd, CancellingTheChooserLeavesTheWindowIdle)
{
    ShowWindow();
    window->SetAccountChooser([](const std::vector<CString>&) { return CString(); });
    LogIn(L"13800000002", L"123456");
    ASSERT_TRUE(Until([this] { return !window->IsBusy(); }));
    EXPECT_FALSE(host.mainShown);
    EXPECT_TRUE(window->IsLoginButtonEnabled());
}

TEST_F(LoginWindowEndToEnd, APhoneWithoutAccountsLogsInByPhoneAndSaysNoAccountCanBeUsed)
{
    ShowWindow();
    LogIn(L"13800000000", L"123456");
    ASSERT_TRUE(UntilLoginEnds());
    EXPECT_FALSE(host.mainShown);
    EXPECT_FALSE(window->GetStatusText().IsEmpty());
    EXPECT_TRUE(window->IsLoginButtonEnabled());
}

// A login by phone whose phone lists no account (the customer centre names the account) and a login
// by the binding result open the account's own store with its version check: a store of this
// program's layout keeps its version, so what the exit writes back lets the next login by number
// keep the whole store.
class LoginStoreOfEveryPath : public LoginWindowEndToEnd
{
protected:
    // The store of 80001 as this program left it; the window, busy, gets the result `post` sends.
    void ExpectTheStoresVersionRead(const std::function<void(HWND)>& post)
    {
        // Nothing of an earlier login in this process: no account named, no version read.
        CConfig::GetInstance()->SetLoginAccount(CString(), CString(), 0);
        CConfig::GetInstance()->m_nConfigVersion = 0;
        CStashbook* store = CStashbook::GetInstance();
        ASSERT_NE(0, store->OpenDb(L"80001"));
        const std::int32_t version = CConfig::kCurrentConfigVersion;
        ASSERT_NE(0, store->SavUserConfigParamBlobInfo(DB_CONFIG_VERSION, &version, sizeof(version)));
        store->CloseDb();
        ShowWindow();
        window->ShowBusyState(true);
        post(window->GetSafeHwnd());
        ASSERT_TRUE(Until([] { return CConfig::GetInstance()->GetUserName() == CString(L"80001"); }));
        EXPECT_NE(std::wstring::npos, store->GetUserDbPath().Str().find(L"80001"));
        EXPECT_EQ(CConfig::kCurrentConfigVersion, CConfig::GetInstance()->m_nConfigVersion);
        // The exit (or a relogin prompt) writes the version back; the next login keeps the store.
        ASSERT_TRUE(CConfig::GetInstance()->SaveConfigVersion());
        EXPECT_FALSE(CConfig::GetInstance()->IsUserStoreOutdated()) << "the next login would delete the store";
        EXPECT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    }
};

TEST_F(LoginStoreOfEveryPath, APhoneLoginNamedByTheCustomerCentre)
{
    ExpectTheStoresVersionRead([](HWND window) {
        auto record = std::make_unique<LoginByPhoneResult>();
        record->status = 16;
        record->account = "80001";
        record->password = "123456";
        core::PostPayload(window, WM_LOGIN_RESULT, 0, std::move(record));
    });
}

TEST_F(LoginStoreOfEveryPath, ALoginByTheBindingResult)
{
    ExpectTheStoresVersionRead([](HWND window) {
        auto record = std::make_unique<BindCustomerResult>();
        record->status = 0;
        record->customerNumber = "80001";
        record->password = "123456";
        core::PostPayload(window, WM_BIND_DEMO_RESULT, 0, std::move(record));
    });
}

TEST_F(LoginWindowEndToEnd, ResultsAfterTheLoginEndedOrTheWindowClosedAreDroppedSafely)
{
    ShowWindow();
    // Not busy: a late phone result starts nothing.
    core::PostPayload(window->GetSafeHwnd(), WM_PHONE_ACCOUNTS, 0, std::make_unique<std::string>("80001|"));
    core::PostPayload(window->GetSafeHwnd(), WM_LOGIN_RESULT, 0, std::make_unique<LoginByPhoneResult>());
    Until([] { return false; }, std::chrono::seconds(0));
    EXPECT_FALSE(window->IsBusy());
    EXPECT_FALSE(host.mainShown);

    // Posted to a window that is gone: the payloads are freed with the messages.
    const HWND gone = window->GetSafeHwnd();
    core::PostPayload(gone, WM_PHONE_ACCOUNTS, 0, std::make_unique<std::string>("80001|"));
    core::PostPayload(gone, pxr9::login::WM_QR_IMAGE, 3, std::make_unique<std::string>("qr-1"));
    window.reset();
    Until([] { return false; }, std::chrono::seconds(0));
    EXPECT_FALSE(host.mainShown);
}

// A login that fails: the broker's state, the credentials, and what the window must say.
struct FailedLogin
{
    const char* name;
    std::vector<std::string> faults;
    bool tradeServerDown;
    const wchar_t* account;
    const wchar_t* password;
};

void PrintTo(const FailedLogin& row, std::ostream* out)
{
    *out << row.name;
}

class FailedLoginTable : public LoginWindowFixture, public ::testing::WithParamInterface<FailedLogin>
{
protected:
    void SetUp() override
    {
        brokerFaults = GetParam().faults;
        LoginWindowFixture::SetUp();
    }
};

TEST_P(FailedLoginTable, ShowsItsTextAndLeavesTheWindowUsable)
{
    const FailedLogin& row = GetParam();
    if (row.tradeServerDown) {
        // A port nothing listens on: the gateway is down.
        WriteServerLists(1);
        CConfig::GetInstance()->LoadServerList();
    }
    ShowWindow();
    LogIn(row.account, row.password);
    ASSERT_TRUE(UntilLoginEnds());
    EXPECT_FALSE(host.mainShown);
    EXPECT_FALSE(window->GetStatusText().IsEmpty());
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->IsLoginButtonEnabled());
    EXPECT_EQ(CString(row.account), window->GetAccountText());

    // The window is usable again: a right login from it goes through.
    if (!row.tradeServerDown && row.faults.empty()) {
        LogIn(L"80001", L"123456");
        ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    }
}

INSTANTIATE_TEST_SUITE_P(
    LoginWindowEndToEnd, FailedLoginTable,
    ::testing::Values(FailedLogin{"WrongPassword", {}, false, L"80001", L"999999"},
                      FailedLogin{"DisabledAccountIsRefused", {}, false, L"80009", L"123456"},
                      FailedLogin{"RefusedByTheBroker", {"refuse-logins"}, false, L"80001", L"123456"},
                      FailedLogin{"TradeServerDown", {}, true, L"80001", L"123456"},
                      FailedLogin{"TradeServerNeverAnswersAndTimesOut", {"trade stall"}, false, L"80001", L"123456"}),
    [](const ::testing::TestParamInfo<FailedLogin>& info) { return info.param.name; });

TEST_F(LoginWindowEndToEnd, EmptyInputsAreReportedWithoutStartingALogin)
{
    ShowWindow();
    LogIn(L"  ", L"123456");
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(LangText(11917), window->GetStatusText());
    LogIn(L"80001", L"");
    EXPECT_FALSE(window->IsBusy());
    CString expected = LangText(11913);
    expected.Replace(L"\r\n", L" ");
    EXPECT_EQ(expected, window->GetStatusText());
    EXPECT_EQ(1, window->GetStatusKind());
}

TEST_F(LoginWindowEndToEnd, NoTradeServerConfiguredEndsTheBusyStateWithAText)
{
    // The environment's own server list names no trade server.
    for (const std::string environment : {"demo", "real"})
        folder.Write("company/1/config/" + environment + "/qksvr.ini", "[QKTRADESVR]\ncount=0\n");
    ShowWindow();
    LogIn(L"80001", L"123456");
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(LangText(23528), window->GetStatusText());
}

TEST_F(LoginWindowEndToEnd, NoMarketServerTwiceFailsTheLoginWithTheMarketText)
{
    host.noMarketServers = true;
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(UntilLoginEnds());
    EXPECT_FALSE(host.mainShown);
    EXPECT_EQ(LangText(23520), window->GetStatusText());
    EXPECT_GE(host.resets, 1);
}

TEST_F(LoginWindowEndToEnd, TheMarketTimeOutEndsTheBusyStateWithItsText)
{
    host.noMarketServers = true;
    ShowWindow();
    // The trade side is in while the market connection never comes: timer 105 ends the login.
    window->SendMessage(WM_LOGIN_TRADE_STATE, 2, 1);
    window->SendMessage(WM_TIMER, CDlgLogin::kMarketTimer, 0);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(LangText(8224), window->GetStatusText());
}

// The trade side is in before the feed connects, and the dictionary never comes: the dictionary's
// time-out ends the login with its text (the connection stopped the market time-out).
TEST_F(LoginWindowEndToEnd, ADictionaryThatNeverComesAfterTheTradeLoginEndsTheLoginWithItsText)
{
    host.serverTestAnswers = false; // the feed's states come from the test
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return window->IsTradeLoggedIn(); })) << window->GetStatusText().ToUtf8();
    CState::GetInstance()->ChangeNetState({CState::kStateConnected, 1, 0});
    core::PumpMessages();
    ASSERT_TRUE(window->IsBusy());
    window->SendMessage(WM_TIMER, CDlgLogin::kDictionaryTimer, 0);
    EXPECT_FALSE(window->IsBusy()) << "the login spins on";
    EXPECT_EQ(LangText(24512), window->GetStatusText());
    EXPECT_FALSE(host.mainShown);
}

// The first-run settings open when the login completes; a feed lost meanwhile ends the login (the
// frame shows the login window again): no disclaimer and no main window follow.
TEST_F(LoginWindowEndToEnd, ALoginEndedWhileTheFirstRunSettingsWereOpenGoesNoFurther)
{
    host.duringFirstRunSettings = [this] { window->ShowWindow(SW_SHOW); };
    ShowWindow();
    LogIn(L"80001", L"123456");
    ASSERT_TRUE(Until([this] { return host.firstRunSettings == 1; })) << window->GetStatusText().ToUtf8();
    core::PumpMessages();
    EXPECT_EQ(host.disclaimers, 0);
    EXPECT_FALSE(host.mainShown);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(LoginWindowEndToEnd, ADictionaryBeforeTheTradeLoginIsAppliedAgainForAYuanAccount)
{
    constexpr int kUsdCny = 77;
    ShowWindow();
    // The dictionary arrives while the trade side knows no account currency yet.
    const DictRecord record = marketdata::testing::MakeDictRecord(kUsdCny, 0x080301, u"USDCNY", u"USDCNY");
    CData::GetInstance()->GetDict().OnRecvDict(1, &record);
    CSubscribeSet& subscriptions = CDataInterface::GetInstance()->GetSubscribeSet();
    ASSERT_EQ(0, subscriptions.GetCount(kUsdCny));
    ASSERT_TRUE(Until([this] { return window->IsDictionaryReceived(); }));
    // The trade login brings a yuan account: its conversions need the USDCNY quote.
    PXR9_GROUP_INFO group;
    group.currency.Set(L"CNY");
    CTradeData::GetInstance()->SetGroup(group);
    window->SendMessage(WM_LOGIN_TRADE_STATE, 2, 1);
    EXPECT_EQ(1, subscriptions.GetCount(kUsdCny));
    EXPECT_TRUE(CData::GetInstance()->GetDict().IsCodeExist(kUsdCny));
}

} // namespace
} // namespace pxr9::login::windows::testing
