// End-to-end: the account switch and the real/demo switch move a running terminal to another
// account against the local broker, without a restart: the old sessions go, the new account logs
// in on the trade channel, its lists load, the main window is handed over once more and the
// market/message channel comes back.

#include "testsupport/SessionTestSupport.h"

#include "foundation/AppMessenger.h"
#include "foundation/Config.h"
#include "foundation/ConfigHotKeys.h"
#include "foundation/UserSetting.h"
#include "foundation/StashbookBlob.h"
#include "foundation/UserUsageHabit.h"
#include "foundation/WatchListDefaults.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaLibraryFile.h"
#include "marketdata/KLineData.h"
#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Profile.h"
#include "testsupport/SourceTree.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/RealDemoRecords.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace pxr9::trading::session::testing {
namespace {

class AccountSwitchEndToEnd : public BrokerFixture
{
protected:
    // The centre's answer to a real → demo switch: the bound demo account 80002, whose password
    // matches, so the switch goes on without asking.
    void PostRealToDemoAnswerWithMatchingPassword()
    {
        auto result = std::make_unique<BoundAccountResult>();
        result->status = 3;
        result->number = L"80002";
        result->password = L"123456";
        result->match = 1;
        result->errorNumber = 4108;
        core::PostPayload(Dialog().GetSafeHwnd(), WM_REAL2DEMO_RESULT, 0, std::move(result));
    }

    void SetUp() override
    {
        BrokerFixture::SetUp();
        RestartTradeSideOnRequest();
        LoginAndLoad();
    }

    // Switches to the real account 90001 while the broker holds every list request, and waits until
    // the new account's store has opened: the switch waits for its lists, which no answer can end
    // before the test acts.
    void HoldListsAndSwitchUntilTheStoreOpens()
    {
        OnService([](sim::TradeService& service) { service.HoldLists(); });
        Dialog().SwitchLoginEx(true, L"90001", L"888888");
        const std::vector<std::string>& calls = neighbours.calls;
        ASSERT_TRUE(PumpUntil([&calls] {
            return std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
                return call.starts_with("LoadUserPages") && call.find("90001") != std::string::npos;
            });
        })) << "the switched account's store did not open";
    }

    // Waits for the hand-over of the switched account and its market/message channel.
    void ExpectHandedOverTo(std::uint32_t account, int handOvers)
    {
        ASSERT_TRUE(PumpUntil([&] { return HandOvers() == handOvers; })) << "no hand-over for " << account;
        ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelLoggedIn; }))
            << "the market/message channel did not come back";
        EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
        EXPECT_EQ(account, Dialog().LoginAccountId());
        EXPECT_EQ(account, CTradeData::GetInstance()->GetAccount().AccID);
        const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
        EXPECT_TRUE(load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded);
        EXPECT_GT(CTradeData::GetInstance()->Products().GetBySymbolName().size(), 0u);
        EXPECT_FALSE(Dialog().IsAccountSwitchPending());
    }
};

TEST_F(AccountSwitchEndToEnd, SwitchingToARealAccountLogsTheNewAccountInAndHandsOverOnceMore)
{
    const CBrasswickerDlg* dialog = &Dialog();
    const std::size_t logins = Count(sim::CountedRequest::TradeLogin);

    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    EXPECT_TRUE(Dialog().IsAccountSwitchPending());
    // The old account's state is gone before the new login answers.
    EXPECT_EQ(0u, CTradeData::GetInstance()->Book().GetPositions().size());
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(1));

    ExpectHandedOverTo(90001, 2);
    EXPECT_EQ(dialog, &Dialog()); // restarted in place
    EXPECT_EQ(logins + 1, Count(sim::CountedRequest::TradeLogin));
    EXPECT_EQ(CString(L"90001"), Popup().GetAccount());
    EXPECT_EQ(CString(L"Real"), GetAppMessenger()->m_strEnv);
    EXPECT_FALSE(CConfig::GetInstance()->IsDemo());
    EXPECT_NE(std::wstring::npos, CStashbook::GetInstance()->GetUserDbPath().Str().find(L"90001"));
    EXPECT_EQ(1, logic.Count("LoginWindowCredentials 90001"));
    // The new user's settings were loaded at its login info and the shell refreshed at its hand-over.
    EXPECT_EQ(1, neighbours.Count("ReloadUserModes"));
    EXPECT_EQ(1, neighbours.Count("RefreshAfterAccountSwitch"));
    EXPECT_EQ(1, neighbours.Count("NotifyMiniMode 13 switched"));
    EXPECT_EQ(1, web.Count("ClearOrderProducts"));
}

// The session is written into the old account's store while it is open; the new account's store
// opens, and its pages are read, only once its login succeeds: no account's pages or settings end up
// in the other's.
TEST_F(AccountSwitchEndToEnd, TheSessionGoesToTheOldAccountsStoreAndTheNewOneOpensOnceItsLoginSucceeds)
{
    const std::string oldStore = RecordingNeighbours::OpenStorePath();
    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    const std::vector<std::string>& calls = neighbours.calls;
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "SaveUserSession " + oldStore));
    EXPECT_EQ(oldStore, RecordingNeighbours::OpenStorePath()) << "the new store opened before the login";
    EXPECT_EQ(0, CConfig::GetInstance()->m_bySaveAccount) << "the new account remembered before its login";

    ExpectHandedOverTo(90001, 2);
    const auto loaded = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("LoadUserPages ") && call.find("90001") != std::string::npos;
    });
    EXPECT_NE(loaded, calls.end()) << "the new account's pages are read from its store";
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.starts_with("SaveUserSession"); }));
    EXPECT_EQ(1, CConfig::GetInstance()->m_bySaveAccount);
}

// The switched account's login waits (a slow or lost broker) and the terminal saves the session
// meanwhile, as an exit or a relogin prompt does: the settings in memory are the old account's and
// go into its own folder, never into the folder of the account switched to. Once the new login
// succeeds, the folder is the new account's.
TEST_F(AccountSwitchEndToEnd, ASaveWhileTheSwitchWaitsGoesIntoTheOldAccountsFolder)
{
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(L"80001", CString(), 0);
    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    ASSERT_TRUE(Dialog().IsAccountSwitchPending());
    EXPECT_EQ(CString(L"80001"), config->GetUserName());
    ASSERT_TRUE(WriteUserSettingInt(L"Probe", L"Saved", 1));
    const auto saved = [this](const char* account) {
        const std::filesystem::path file = sandbox.Path(std::string("UserData/") + account + "/setting.ini");
        return ::GetPrivateProfileInt(L"Probe", L"Saved", 0, CString(file.string().c_str())) == 1;
    };
    EXPECT_TRUE(saved("80001"));
    EXPECT_FALSE(saved("90001")) << "the old account's settings in the new account's folder";

    ExpectHandedOverTo(90001, 2);
    EXPECT_EQ(CString(L"90001"), config->GetUserName());
}

// A list request of the switched account fails after its login succeeded and its store opened: an
// ordinary failure of the new account's session, which stays the new account's (its credentials,
// its folder); nothing returns to the old account.
TEST_F(AccountSwitchEndToEnd, AListFailureAfterTheSwitchedLoginKeepsTheNewAccount)
{
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(L"80001", CString(), 0);
    ASSERT_NO_FATAL_FAILURE(HoldListsAndSwitchUntilTheStoreOpens());
    ASSERT_TRUE(Dialog().IsAccountSwitchPending()) << "handed over before the failure";

    OnService([](sim::TradeService& service) { service.RefuseLists(1); });
    // The switch's error is told in the terminal's dialog; the new account's hand-over waits for the
    // reconnect.
    const std::string told = "ShowMessageDlg " + GetErrorText(1).ToUtf8();
    ASSERT_TRUE(PumpUntil([&] { return neighbours.Count(told) > 0; })) << "the failure is not told";
    EXPECT_EQ(CString(L"90001"), config->GetUserName());
    EXPECT_EQ(CString(L"90001"), Popup().GetAccount());
    EXPECT_FALSE(config->IsDemo());
    EXPECT_TRUE(Dialog().IsAccountSwitchPending()) << "the new account's hand-over is dropped";
    EXPECT_EQ(1, neighbours.Count(told)) << "the failure is told once";
}

// A switch still waits when the trader logs in to another account from the login window (a
// relogin prompt): that login's refusal is its own, and nothing returns to the account before the
// switch.
TEST_F(AccountSwitchEndToEnd, ALoginFromTheLoginWindowReplacesASwitchStillWaiting)
{
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(L"80001", CString(), 0);
    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    ASSERT_TRUE(Dialog().IsAccountSwitchPending());
    // The login window names the account it logs in and opens the trade session anew.
    config->SetLoginAccount(L"90002", CString(), 0);
    ReopenTradeSession();
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());
    Dialog().StartAfterLogin(1, nullptr); // the broker refuses that login
    EXPECT_EQ(CString(L"90002"), config->GetUserName()) << "the refusal took the folder back to the first account";
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlg")) << "the refusal was told as the switch's";
}

// A relogin prompt ends the session while a switch waits for its login (before its store opened,
// or after it opened and before the hand-over); the trader then logs in to another account at the
// login window, on a path that does not open the trade session anew (a phone login's binding
// answer), and the broker refuses it: the refusal is that login's own, so the folder stays the
// typed account's and no switch error is told.
class ReloginPromptDuringSwitch : public AccountSwitchEndToEnd, public ::testing::WithParamInterface<bool>
{};

TEST_P(ReloginPromptDuringSwitch, EndsTheSwitchSoTheNextLoginIsNotTakenAsItsLogin)
{
    const bool storeOpened = GetParam();
    CConfig* config = CConfig::GetInstance();
    config->SetLoginAccount(L"80001", CString(), 0);
    if (storeOpened)
        ASSERT_NO_FATAL_FAILURE(HoldListsAndSwitchUntilTheStoreOpens());
    else
        Dialog().SwitchLoginEx(true, L"90001", L"888888");
    ASSERT_TRUE(Dialog().IsAccountSwitchPending());
    TradeModuleLogout(); // the relogin prompt's logout
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());

    config->SetLoginAccount(L"90002", CString(), 0);
    Dialog().StartAfterLogin(1, nullptr); // the broker refuses the typed account
    EXPECT_EQ(CString(L"90002"), config->GetUserName()) << "the refusal took the folder back to the first account";
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlg " + GetErrorText(1).ToUtf8()))
        << "the refusal was told as the switch's";
}

INSTANTIATE_TEST_SUITE_P(AccountSwitchEndToEnd, ReloginPromptDuringSwitch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterTheSwitchedStoreOpened" : "BeforeTheSwitchedLoginAnswered";
                         });

// The broker refuses the switched account with a login record (a disabled account): the terminal is
// back with the old account, and nothing of the refused account's record (its session token) is
// kept.
TEST_F(AccountSwitchEndToEnd, ARefusedSwitchKeepsNothingOfTheRefusedAccountsRecord)
{
    CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    PXR9_USERLOGININFO info{};
    const char token[] = "refused-account-token";
    std::copy(std::begin(token), std::end(token), info.szToken);
    Dialog().StartAfterLogin(36, &info);
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());
    EXPECT_EQ(CString(L"80001"), Popup().GetAccount());
    EXPECT_NE(CString(L"refused-account-token"), CTradeData::GetInstance()->GetSessionToken());
}

// The broker refuses the account switched to (a wrong password): the terminal stays with the old
// account's store and credentials, and the refused password is not sent again by itself.
TEST_F(AccountSwitchEndToEnd, ARefusedSwitchKeepsTheOldAccountsStoreAndSendsTheRefusedPasswordOnce)
{
    const std::string oldStore = RecordingNeighbours::OpenStorePath();
    const std::size_t logins = Count(sim::CountedRequest::TradeLogin);
    // The demo account logged in as the login window leaves it.
    CConfig* config = CConfig::GetInstance();
    config->m_byEnvironment = 1;
    config->SetLoginAccount(L"80001", CString(), 0);
    config->m_bySaveAccount = 1;
    Dialog().SwitchLoginEx(true, L"90001", L"000000");
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().IsAccountSwitchPending(); })) << "no answer to the switch";

    EXPECT_EQ(oldStore, RecordingNeighbours::OpenStorePath());
    EXPECT_EQ(0, std::count_if(neighbours.calls.begin(), neighbours.calls.end(),
                               [](const std::string& call) { return call.starts_with("LoadUserPages"); }));
    EXPECT_EQ(CString(L"80001"), config->GetUserName());
    EXPECT_TRUE(config->IsDemo());
    EXPECT_EQ(1, config->m_bySaveAccount);
    EXPECT_EQ(CString(L"80001"), Popup().GetAccount());
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(0));
    EXPECT_EQ(8264u, Dialog().ReconnectButtonText()) << "a retry was armed";
    Advance(30'000);
    EXPECT_EQ(logins + 1, Count(sim::CountedRequest::TradeLogin)) << "the refused password was sent again";
}

// The broker refuses the account switched to: the switch had cleared the market data, writing the
// old account's watch-list blocks into its store; they come back from there, and the next clear (an
// exit, a later switch) writes the blocks as they are then into the old account's store.
TEST_F(AccountSwitchEndToEnd, ARefusedSwitchReadsTheOldAccountsBlocksBackAndSavesThemIntoItsStore)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    CConfig* config = CConfig::GetInstance();
    config->SetLinks({.watchList = &watchList});
    config->SetLoginAccount(L"80001", CString(), 0);
    ASSERT_TRUE(config->OpenUserStore(L"80001"));
    // The old account's login restored its blocks; the trader added a block of its own.
    LoadWatchListBlocks();
    ASSERT_EQ(CZiXuan::kDone, watchList.AddBlock(L"Swing"));
    ASSERT_EQ(CZiXuan::kDone, watchList.SetBlockCodes(L"Swing", {101, 102}));

    Dialog().SwitchLoginEx(true, L"90001", L"000000");
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().IsAccountSwitchPending(); })) << "no answer to the switch";

    std::vector<int> codes;
    EXPECT_EQ(CZiXuan::kDone, watchList.GetCodes(L"Swing", codes)) << "the old account's block is not back";
    EXPECT_EQ((std::vector<int>{101, 102}), codes);
    ASSERT_EQ(CZiXuan::kDone, watchList.AddCode(L"Swing", 103));
    CData::GetInstance()->Clear();
    const auto blob = pxr9::foundation::LoadUserBlob(DB_CONFIG_WATCH_LIST);
    ASSERT_TRUE(blob) << "nothing in the old account's store";
    const auto stored = pxr9::foundation::ParseWatchListBlob(*blob);
    ASSERT_TRUE(stored);
    const auto swing = std::find_if(stored->begin(), stored->end(), [](const pxr9::foundation::WatchListBlock& block) {
        return block.strName == L"Swing";
    });
    ASSERT_NE(swing, stored->end()) << "the block is not in the old account's store";
    EXPECT_EQ((std::vector<UINT>{101, 102, 103}), swing->codes) << "the save after the refusal";
    EXPECT_NE(std::wstring::npos, CStashbook::GetInstance()->GetUserDbPath().Str().find(L"80001"));
}

// The switched account's watch list holds a code its broker no longer lists. The hand-over leaves
// it out, as a login does, once the new feed's dictionary is applied; before that, nothing is
// known and every code stays.
TEST_F(AccountSwitchEndToEnd, TheHandOverDropsTheCodesTheNewAccountsDictionaryLacks)
{
    const struct
    {
        const char* name;
        bool dictionaryApplied;
        std::vector<int> kept;
    } cases[] = {
        {"dictionary applied", true, {101}},
        {"no dictionary yet", false, {101, 777}},
    };
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    int handOvers = HandOvers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        ASSERT_NO_FATAL_FAILURE(HoldListsAndSwitchUntilTheStoreOpens());
        // The new account's settings restored its block; its feed's dictionary lists 101 only.
        ASSERT_EQ(CZiXuan::kDone, watchList.AddBlock(L"Swing"));
        ASSERT_EQ(CZiXuan::kDone, watchList.SetBlockCodes(L"Swing", {101, 777}));
        if (c.dictionaryApplied)
            trading::testing::DeliverDictionary({{101, u"XAUUSD"}});
        OnService([](sim::TradeService& service) { service.ReleaseLists(); });
        ASSERT_TRUE(PumpUntil([&] { return HandOvers() == handOvers + 1; })) << "no hand-over";
        ++handOvers;
        std::vector<int> codes;
        EXPECT_EQ(CZiXuan::kDone, watchList.GetCodes(L"Swing", codes));
        EXPECT_EQ(c.kept, codes);
        ASSERT_EQ(CZiXuan::kDone, watchList.RemoveBlock(L"Swing"));
    }
}

// The formula library's application side: the account named by the configuration holds the library.
class AccountFolderLibraryHost final : public pxr9::formula::FormulaLibraryHost
{
public:
    CString GetUserName() override { return CConfig::GetInstance()->GetUserName(); }
    int GetLanguageId() override { return 0; }
    void ShowMessage(const CString&) override {}
    bool ConfirmReplace(const CString&) override { return false; }
    pxr9::formula::OverwriteChoice AskOverwrite(const CString&) override
    {
        return pxr9::formula::OverwriteChoice::Skip;
    }
    void WriteDebugText(const CString&) override {}
    std::vector<int> StoredPeriodOrder() override { return {}; }
};

// The steps the running dialog takes through a switch, recorded at the shell as they happen, each
// with the session's state at the call: whose folder is named, the formulas the charts can check
// their indicators against, and the custom minutes the charts' periods take. 80001 keeps the formula
// OWN80001 and 7 custom minutes; 90001 keeps OWN90001 and 45.
class AccountChangeSteps : public AccountSwitchEndToEnd
{
protected:
    void SetUp() override
    {
        AccountSwitchEndToEnd::SetUp();
        KeepAccount("80001", L"OWN80001", 7);
        KeepAccount("90001", L"OWN90001", 45);
        CConfig* config = CConfig::GetInstance();
        config->SetLoginAccount(L"80001", CString(), 0);
        ASSERT_TRUE(config->SetCustomPeriodCount(0, 7));
        // As the login's symbol load reads it.
        Library().SetFormulaLibraryHost(&m_libraryHost);
        Library().Init();
        neighbours.calls.clear();
        neighbours.describeState = [] {
            CConfig* config = CConfig::GetInstance();
            std::string formulas;
            for (const CString& name : Library().GetFormulas().GetFormulaNames())
                formulas += name.ToUtf8() + ",";
            return "user=" + config->GetUserName().ToUtf8() + " formulas=" + formulas +
                   " minutes=" + std::to_string(config->m_nCustomPeriodCounts[0]);
        };
    }
    void TearDown() override
    {
        neighbours.describeState = nullptr;
        Library().SetFormulaLibraryHost(nullptr);
        AccountSwitchEndToEnd::TearDown();
    }

    static CKLineData& Library() { return CData::GetInstance()->GetKLineData(); }

    void KeepAccount(const std::string& account, const wchar_t* formula, int customMinutes)
    {
        std::filesystem::create_directories(sandbox.Path("UserData/" + account));
        sandbox.Write("UserData/" + account + "/setting.ini",
                      "[ChartParas]\nCustomMinutes=" + std::to_string(customMinutes) + "\n");
        std::unique_ptr<CFormularContent> definition = CFormularContent::CreateObject();
        definition->m_name = formula;
        sandbox.Write("UserData/" + account + "/formular.dat",
                      pxr9::formula::FormulaLibraryFile::WriteLibrary(2, {definition.get()}));
    }

    // The steps' calls recorded so far: the call's name and the state it was made in.
    [[nodiscard]] std::vector<std::string> RecordedSteps() const
    {
        static const std::vector<std::string> kSteps{
            "SaveUserSession", "EndWebSession",  "StartTradeLogin",           "LoadUserPages",
            "ReloadUserModes", "ShowMessageDlg", "RefreshAfterAccountSwitch", "OpenWebSession"};
        std::vector<std::string> steps;
        for (const std::string& call : neighbours.calls) {
            const std::string name = call.substr(0, call.find(' '));
            if (std::find(kSteps.begin(), kSteps.end(), name) == kSteps.end())
                continue;
            const std::size_t state = call.find(" | ");
            steps.push_back(state == std::string::npos ? name : name + call.substr(state));
        }
        return steps;
    }

    void WaitForTheSwitchedPages()
    {
        const std::vector<std::string>& calls = neighbours.calls;
        ASSERT_TRUE(PumpUntil([&calls] {
            return std::any_of(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.starts_with("LoadUserPages"); });
        })) << "the switched account's store did not open";
        ASSERT_TRUE(Dialog().IsAccountSwitchPending()) << "handed over at once";
    }

    // The reconnect's countdown runs until the hand-over (the trade login retries within 12 s).
    void ReconnectUntilHandedOver()
    {
        for (int second = 0; second < 15 && HandOvers() < 2; ++second)
            Advance(1'000, 1'000);
        ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "no hand-over after the reconnect";
    }

private:
    AccountFolderLibraryHost m_libraryHost;
};

constexpr const char* kOld = "user=80001 formulas=OWN80001, minutes=7";
constexpr const char* kCleared = "user=80001 formulas= minutes=7";
constexpr const char* kNew = "user=90001 formulas=OWN90001, minutes=45";

std::string Step(const char* call, const char* state)
{
    return std::string(call) + " | " + state;
}

enum class SwitchEnd
{
    Accepted,
    Refused,
    // The new account's lists fail after its login opened its store; the login retries.
    ListsFailBeforeTheHandOver,
    // The link drops after the new account's login opened its store; the link comes back.
    LinkDropsBeforeTheHandOver,
};

struct SwitchRun
{
    const char* name;
    SwitchEnd end;
    std::vector<std::string> steps;
};

const SwitchRun kSwitchRuns[] = {
    {"Accepted",
     SwitchEnd::Accepted,
     {Step("SaveUserSession", kOld), Step("EndWebSession", kOld), Step("StartTradeLogin", kCleared),
      Step("LoadUserPages", kNew), Step("ReloadUserModes", kNew), Step("RefreshAfterAccountSwitch", kNew),
      Step("OpenWebSession", kNew)}},
    {"Refused",
     SwitchEnd::Refused,
     {Step("SaveUserSession", kOld), Step("EndWebSession", kOld), Step("StartTradeLogin", kCleared),
      Step("OpenWebSession", kOld), "ShowMessageDlg"}},
    {"ListsFailBeforeTheHandOver",
     SwitchEnd::ListsFailBeforeTheHandOver,
     {Step("SaveUserSession", kOld), Step("EndWebSession", kOld), Step("StartTradeLogin", kCleared),
      Step("LoadUserPages", kNew), Step("ReloadUserModes", kNew), "ShowMessageDlg",
      Step("RefreshAfterAccountSwitch", kNew), Step("OpenWebSession", kNew)}},
    {"LinkDropsBeforeTheHandOver",
     SwitchEnd::LinkDropsBeforeTheHandOver,
     {Step("SaveUserSession", kOld), Step("EndWebSession", kOld), Step("StartTradeLogin", kCleared),
      Step("LoadUserPages", kNew), Step("ReloadUserModes", kNew), Step("RefreshAfterAccountSwitch", kNew),
      Step("OpenWebSession", kNew)}},
};

void PrintTo(const SwitchRun& run, std::ostream* out)
{
    *out << run.name;
}

class AccountChangeStepsOfASwitch : public AccountChangeSteps, public ::testing::WithParamInterface<SwitchRun>
{};

TEST_P(AccountChangeStepsOfASwitch, RunEachOnceInTheOrderThatKeepsEachAccountsValues)
{
    const SwitchRun& run = GetParam();
    switch (run.end) {
    case SwitchEnd::Accepted:
        Dialog().SwitchLoginEx(true, L"90001", L"888888");
        ExpectHandedOverTo(90001, 2);
        break;
    case SwitchEnd::Refused:
        Dialog().SwitchLoginEx(true, L"90001", L"000000");
        ASSERT_TRUE(PumpUntil([&] { return !Dialog().IsAccountSwitchPending(); })) << "no answer to the switch";
        break;
    case SwitchEnd::ListsFailBeforeTheHandOver:
        Dialog().SwitchLoginEx(true, L"90001", L"888888");
        ASSERT_NO_FATAL_FAILURE(WaitForTheSwitchedPages());
        Dialog().StartAfterLogin(1, nullptr); // as the list answer's failure does
        ASSERT_NO_FATAL_FAILURE(ReconnectUntilHandedOver());
        break;
    case SwitchEnd::LinkDropsBeforeTheHandOver:
        // The broker falls silent once the new account's login is answered: its list requests wait.
        neighbours.onLoadUserPages = [this] {
            neighbours.onLoadUserPages = nullptr;
            OnService([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::StallTrade); });
        };
        Dialog().SwitchLoginEx(true, L"90001", L"888888");
        ASSERT_NO_FATAL_FAILURE(WaitForTheSwitchedPages());
        OnService([](sim::TradeService& service) {
            service.InjectFault(sim::TradeFault::DropTradeConnections);
            service.ClearFaults();
        });
        ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) != kChannelLoggedIn; })) << "no drop";
        ASSERT_NO_FATAL_FAILURE(ReconnectUntilHandedOver());
        break;
    }
    EXPECT_EQ(run.steps, RecordedSteps());
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());
    if (run.end != SwitchEnd::Refused)
        EXPECT_EQ(1, CConfig::GetInstance()->m_bySaveAccount) << "the new account is not remembered at the exit";
}

INSTANTIATE_TEST_SUITE_P(AccountChangeSteps, AccountChangeStepsOfASwitch, ::testing::ValuesIn(kSwitchRuns),
                         [](const ::testing::TestParamInfo<SwitchRun>& info) { return info.param.name; });

TEST_F(AccountSwitchEndToEnd, TheSwitchedAccountsHotKeysKeepTheirNames)
{
    // The installed language tables give the hot keys their names.
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources/Glossa", sandbox.Path("Glossa"),
                          std::filesystem::copy_options::recursive);
    CTextRes::DestroyInstance();
    const CString daily = CTextRes::GetInstance()->LoadStringW(15636);
    ASSERT_FALSE(daily.IsEmpty());

    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    ExpectHandedOverTo(90001, 2);
    // The keyboard wizard lists "6+ENTER" by its name and runs it by that name.
    const auto found = pxr9::foundation::CurrentHotKeys().FindEnterHotKeys(L"6");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front()->GetName(), daily);
    EXPECT_EQ(pxr9::foundation::CurrentHotKeys().FindHotKeyCommand(daily), 10);
}

TEST_F(AccountSwitchEndToEnd, EachAccountKeepsItsOwnThemeAndModesInItsSettingsFile)
{
    // 80001 chose the light theme, four charts and red rises; 90001 the dark theme, two charts and
    // green rises.
    const auto write = [this](const char* account, const char* modes) {
        std::filesystem::create_directories(sandbox.Path("UserData") / account);
        sandbox.Write(std::string("UserData/") + account + "/setting.ini", modes);
    };
    write("80001", "[DefaultMode]\nTheme=1\nChartMode=4\nUpDownColorMode=1\nLastTime=1\n");
    write("90001", "[DefaultMode]\nTheme=0\nChartMode=2\nUpDownColorMode=0\nLastTime=1\n");
    // The login made 80001 the user whose habits are loaded.
    CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
    CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    habit->LoadHabits();
    ASSERT_EQ(1, habit->GetTheme());
    const auto stored = [this](const char* account, const wchar_t* key) {
        const CString file(sandbox.Path(std::string("UserData/") + account + "/setting.ini").string());
        return core::ReadProfileString(file, L"DefaultMode", key, L"<none>");
    };

    Dialog().SwitchLoginEx(true, L"90001", L"888888");
    ExpectHandedOverTo(90001, 2);
    EXPECT_EQ(0, habit->GetTheme());
    EXPECT_EQ(1, habit->GetChartMode());
    EXPECT_EQ(0, habit->GetUpDownColorMode());
    EXPECT_EQ(CString(L"0"), stored("90001", L"Theme"));
    EXPECT_EQ(CString(L"2"), stored("90001", L"ChartMode"));

    Dialog().SwitchLoginEx(false, L"80001", L"123456");
    ExpectHandedOverTo(80001, 3);
    EXPECT_EQ(1, habit->GetTheme());
    EXPECT_EQ(2, habit->GetChartMode());
    EXPECT_EQ(1, habit->GetUpDownColorMode());
    EXPECT_EQ(CString(L"1"), stored("80001", L"Theme"));
    EXPECT_EQ(CString(L"0"), stored("90001", L"Theme"));
}

// The main window stays shown through a switch: the positions panel goes where the account switched
// to left it, floating, docked or closed, as after that account's own login.
TEST_F(AccountSwitchEndToEnd, ThePanelGoesWhereTheAccountSwitchedToLeftIt)
{
    RecordingWindow panel;
    web.panelWindow = panel.Handle();
    const auto leavePanel = [this](const std::string& account, int closed, int floating) {
        std::filesystem::create_directories(sandbox.Path("UserData/" + account));
        sandbox.Write("UserData/" + account + "/setting.ini", "[IndentInfo]\nClosePane=" + std::to_string(closed) +
                                                                  "\nFloatPane=" + std::to_string(floating) + "\n");
    };
    struct Switch
    {
        bool real;
        std::uint32_t account;
        const wchar_t* password;
        int closePane;
        int floatPane;
        const char* request; // the trade pane request of the hand-over
    };
    const Switch switches[] = {
        {true, 90001, L"888888", 0, 1, "ShowTradePane 1"},  // floating
        {false, 80001, L"123456", 0, 0, "ShowTradePane 2"}, // docked
        {true, 90001, L"888888", 1, 1, "ShowTradePane 3"},  // closed by the user
    };
    int handOvers = 1;
    for (const Switch& to : switches) {
        SCOPED_TRACE(to.request);
        leavePanel(std::to_string(to.account), to.closePane, to.floatPane);
        neighbours.calls.clear();
        Dialog().SwitchLoginEx(to.real, CString(std::to_wstring(to.account).c_str()), to.password);
        ExpectHandedOverTo(to.account, ++handOvers);
        std::vector<std::string> requests;
        std::copy_if(neighbours.calls.begin(), neighbours.calls.end(), std::back_inserter(requests),
                     [](const std::string& call) { return call.starts_with("ShowTradePane"); });
        EXPECT_EQ(std::vector<std::string>{to.request}, requests);
        EXPECT_EQ(to.closePane != 0, CUserUsageHabit::GetInstance()->IsPaneClosed());
    }
}

TEST_F(AccountSwitchEndToEnd, ARealToDemoAnswerWithAMatchingPasswordSwitchesWithoutAsking)
{
    PostRealToDemoAnswerWithMatchingPassword();

    ExpectHandedOverTo(80002, 2);
    EXPECT_EQ(0, logic.Count("ConfirmPassword"));
    EXPECT_TRUE(CConfig::GetInstance()->IsDemo());
    EXPECT_EQ(1, neighbours.Count("SpeedTestDemo on"));
    EXPECT_EQ(CString(L"Demo"), GetAppMessenger()->m_strEnv);
    EXPECT_FALSE(logic.loginReal);
    EXPECT_NE(std::wstring::npos, CStashbook::GetInstance()->GetUserDbPath().Str().find(L"80002"));
}

TEST_F(AccountSwitchEndToEnd, ARealToDemoSwitchTakesBothChannelsToTheDemoServers)
{
    // The demo environment's lists name servers of their own: the real broker is not among them.
    GiveEnvironmentItsOwnBroker("demo");
    // The real broker refuses every login from now on: only the demo servers can take the session.
    OnService([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::RefuseLogins); });
    PostRealToDemoAnswerWithMatchingPassword();

    ExpectHandedOverTo(80002, 2);
    EXPECT_EQ(1u, CountAtOwnBroker(sim::CountedRequest::TradeLogin));
}

} // namespace
} // namespace pxr9::trading::session::testing
