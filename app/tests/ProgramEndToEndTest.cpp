// End-to-end: the real PXR9 program against the real pxr9-sim on free loopback ports. Each test
// gets a program folder of its own (the program, the resources and server lists naming the
// broker's ports) and a runtime, configuration and data folder of its own, so terminals of other
// tests never meet it. The programs are separate processes: the test waits for the lines they
// write (the broker's port lines, the terminal's run log), bounded by a time limit.

#include "testsupport/ProgramSandbox.h"
#include "testsupport/TestProxy.h"

#include "foundation/Config.h"
#include "foundation/MachineGuid.h"
#include "foundation/QuoteColumnsLink.h"
#include "foundation/WatchListDefaults.h"
#include "marketdata/ZiXuan.h"
#include "outside/stashbook/DefaultItems.h"
#include "outside/stashbook/StashbookTypes.h"
#include "outside/stashbook/UserStore.h"
#include "platform/core/Utf16Field.h"
#include "sim/lib/SymbolCatalog.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <thread>

namespace pxr9::app::testing {
namespace {

// The login window is filled from the encrypted link and the sandbox's terminal presses Login.
const std::string kLoginLink = EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en");
const char* const kShown = "ShowMainFrameAfterLogin: the main frame is shown";

class ProgramEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput(); }

    // One run of the terminal: logged in by the link until the main frame shows, then stopped as
    // the desktop stops it.
    void RunUntilShownAndStop()
    {
        TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
        ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
        terminal.Signal(SIGTERM);
        ASSERT_TRUE(terminal.WaitForExit());
    }

    ProgramSandbox sandbox;
};

// Every web address of the installed settings names this test's broker: one left on the shipped
// port would reach the broker of a test running beside this one (its certificate authority is not
// this program's).
TEST_F(ProgramEndToEnd, NoSettingsFileNamesTheShippedWebPort)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.TerminalFolder())) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".ini" && extension != ".xml"))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.find(":18443"), std::string::npos) << entry.path();
    }
}

// Every file below a folder, by its path relative to the folder, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] =
            std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    return files;
}

// The program run from the build folder, as scripts/run.sh runs it, writes beside itself: its run
// log, its users' data and settings, the advertisements it fetched with the broker's web address.
// A program folder made for a test afterwards starts from what the build put there, with none of
// what the run wrote, and its terminal logs in.
TEST(ProgramFolderAfterARun, HoldsNothingTheRunWroteAndItsTerminalLogsIn)
{
    ProgramSandbox run;
    ASSERT_TRUE(run.StartBroker()) << run.BrokerOutput();
    const std::map<std::string, std::string> before = FilesBelow(run.TerminalFolder());
    TerminalProcess& terminal = run.StartTerminal({kLoginLink});
    ASSERT_TRUE(run.WaitForRunLog(kShown)) << run.RunLog();
    const std::string advertisements = "company/1/config/ad.ini";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run.ReadFile(advertisements).empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit()) << run.RunLog();
    std::map<std::string, std::string> written = FilesBelow(run.TerminalFolder());
    std::erase_if(written, [&](const auto& file) {
        const auto earlier = before.find(file.first);
        return earlier != before.end() && earlier->second == file.second;
    });
    ASSERT_TRUE(written.contains(advertisements)) << "the run wrote its advertisements beside itself";

    ProgramSandbox next(run.TerminalFolder());
    const std::map<std::string, std::string> fresh = FilesBelow(next.TerminalFolder());
    for (const auto& [path, bytes] : written) {
        const auto copied = fresh.find(path);
        EXPECT_TRUE(copied == fresh.end() || copied->second != bytes) << path << " as the run wrote it";
    }
    ASSERT_TRUE(next.StartBroker()) << next.BrokerOutput();
    TerminalProcess& again = next.StartTerminal({kLoginLink});
    EXPECT_TRUE(next.WaitForRunLog(kShown)) << next.RunLog();
    again.Signal(SIGTERM);
    EXPECT_TRUE(again.WaitForExit()) << next.RunLog();
}

TEST_F(ProgramEndToEnd, LogsInShowsTheMainFrameAndShutsDownInOrderOnSigterm)
{
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();

    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
    EXPECT_EQ(0, terminal.ExitCode());

    // The shutdown ran whole, in its order, and the password never reached the run log.
    const std::string log = sandbox.RunLog();
    EXPECT_TRUE(
        AppearInOrder(log, {"Stop signal 15 received.", "OnClose. tray icon removed", "OnClose. feed told to exit",
                            "OnClose. market data cleared", "OnClose. gateway logged out",
                            "OnClose. configuration saved", "OnClose. login windows destroyed", "ExitInstance: done."}))
        << log;
    EXPECT_EQ(std::string::npos, log.find("pwd=123456"));
    EXPECT_NE(std::string::npos, log.find("pwd=***"));
    EXPECT_NE(std::string::npos, log.find("Login btn Click !"));
}

[[nodiscard]] std::string Field(const httplib::Params& event, const std::string& name)
{
    const auto field = event.find(name);
    return field != event.end() ? field->second : "<missing>";
}

// The fields of the first usage event of the action in the broker's record; nothing after the
// limit.
std::optional<httplib::Params> RecordedUsageEvent(ProgramSandbox& sandbox, const std::string& action,
                                                  int limitMs = 60'000)
{
    const std::string mark = "pxr9-sim: usage event: ";
    std::optional<httplib::Params> event;
    sandbox.WaitForBrokerOutput(
        [&](const std::string& output) {
            for (std::size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
                const std::size_t end = output.find('\n', at);
                if (end == std::string::npos)
                    return false;
                httplib::Params fields;
                const std::size_t query = at + mark.size();
                httplib::detail::parse_query_text(output.substr(query, end - query), fields);
                if (Field(fields, "eventAction") == action) {
                    event = std::move(fields);
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return event;
}

// The installed settings send the usage events to the broker's statistics service. The start event
// names no user; every later one (the login's and the quit's) names the demo user type, the account
// logged in to the trade server and the size of the screen's work area.
TEST_F(ProgramEndToEnd, UsageEventsAfterTheLoginNameTheDemoUserTheAccountAndTheScreen)
{
    // The events name the machine by its id; a machine without one (a bare container) sends none.
    if (GetMachineGuid().empty())
        GTEST_SKIP() << "this machine has no machine id, so the terminal sends no usage events";
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();

    const std::optional<httplib::Params> start = RecordedUsageEvent(sandbox, "Start");
    ASSERT_TRUE(start) << sandbox.BrokerOutput() << sandbox.RunLog();
    EXPECT_EQ("Main", Field(*start, "eventCategory"));
    EXPECT_EQ("1", Field(*start, "userType"));
    EXPECT_EQ("", Field(*start, "account"));
    EXPECT_EQ("9", Field(*start, "businessPlatform"));
    const std::optional<httplib::Params> login = RecordedUsageEvent(sandbox, "Login");
    ASSERT_TRUE(login) << sandbox.BrokerOutput() << sandbox.RunLog();
    EXPECT_EQ("2", Field(*login, "userType"));
    EXPECT_EQ("80001", Field(*login, "account"));
    EXPECT_TRUE(std::regex_match(Field(*login, "deviceResolution"), std::regex("[1-9][0-9]*\\*[1-9][0-9]*")))
        << Field(*login, "deviceResolution");
    terminal.Signal(SIGTERM);
    EXPECT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();

    // The quit event, sent as the program ends, names the session that ends. The program does not
    // wait for its transfer, so a busy machine may end the process before it reaches the broker;
    // the process has ended, so what the broker records of it has come within a few seconds.
    if (const std::optional<httplib::Params> quit = RecordedUsageEvent(sandbox, "Quit", 10'000)) {
        EXPECT_EQ("2", Field(*quit, "userType"));
        EXPECT_EQ("80001", Field(*quit, "account"));
        EXPECT_EQ(Field(*login, "deviceResolution"), Field(*quit, "deviceResolution"));
    }
    // The broker's record keeps neither the machine's id nor the session's digest.
    EXPECT_EQ(std::string::npos, sandbox.BrokerOutput().find(GetMachineGuid()));
    EXPECT_EQ(std::string::npos, sandbox.BrokerOutput().find("AccountSessionID"));
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find("CBehaviorStats curl error")) << sandbox.RunLog();
}

TEST_F(ProgramEndToEnd, ALoginBringsTheMarketChannelUpFromTheInstalledServerList)
{
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("market: login on connection")) << sandbox.BrokerOutput();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("\n")) << sandbox.BrokerOutput();
    const std::string output = sandbox.BrokerOutput();
    const std::size_t login = output.find("market: login on connection");
    EXPECT_NE(std::string::npos, output.substr(login, output.find('\n', login) - login).find(": result 0")) << output;
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find("OnConnect Fail! socket=1")) << sandbox.RunLog();
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find("server list missing")) << sandbox.RunLog();

    terminal.Signal(SIGTERM);
    EXPECT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
}

TEST_F(ProgramEndToEnd, TheGatewayConnectsThroughTheProxyOfTheServerList)
{
    // The proxy the user set: an HTTP proxy that records the tunnel asked of it and refuses it.
    using qkconnect::testing::TestProxy;
    TestProxy proxy(PROXY_TYPE_HTTP, 0, TestProxy::Answer::Refuse);
    for (const std::string environment : {"demo", "real"}) {
        const std::string file = "company/1/config/qksvr" + environment + ".ini";
        sandbox.WriteFile(file, sandbox.ReadFile(file) + "\n[SetWeb]\nnWebType=1\nnType=1\nAddr=127.0.0.1\nPort=" +
                                    std::to_string(proxy.Port()) + "\n");
    }
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});

    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (proxy.Request().empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(proxy.Request().starts_with("CONNECT 127.0.0.1:")) << proxy.Request() << sandbox.RunLog();

    terminal.Signal(SIGTERM);
    EXPECT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
}

TEST_F(ProgramEndToEnd, ALoginOpensTheAccountsWebSessionOverTheBrokersAuthority)
{
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    // The session of the login (kind 1: the portfolio is read back next) over verified TLS.
    ASSERT_TRUE(sandbox.WaitForRunLog("OnGetTokenDo nType=1, bOK=1")) << sandbox.RunLog();
    EXPECT_TRUE(sandbox.WaitForRunLog("OnVersionIniDownFinish ok!")) << sandbox.RunLog();

    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
    const std::string log = sandbox.RunLog();
    EXPECT_FALSE(std::regex_search(log, std::regex("[0-9a-f]{32}"))) << "the session id and token are never logged";
    EXPECT_EQ(std::string::npos, log.find("OnVersionIniDownFinish error!"));
}

// With the installed settings the start-up fetches the broker's domain list. Its one host does not
// answer the probe of "www." before it, so the run ends with no domain answered and that host stays
// in use: the web addresses keep naming the broker, whose services still answer the login.
TEST_F(ProgramEndToEnd, TheStartUpFetchesTheBrokersDomainListAndKeepsItsFirstHost)
{
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog("DomainUpdate run state=")) << sandbox.RunLog();
    const std::string log = sandbox.RunLog();
    EXPECT_TRUE(AppearInOrder(log, {"StartDomainCheck: start domain request",
                                    "[domain] [0/1] host=https://www.localhost/, ret=", "[domain] dest is null",
                                    "DomainUpdate run state=6, domain=localhost"}))
        << log;
    ASSERT_TRUE(sandbox.WaitForRunLog("OnGetTokenDo nType=1, bOK=1")) << sandbox.RunLog();

    terminal.Signal(SIGTERM);
    EXPECT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
}

TEST_F(ProgramEndToEnd, TheMainViewShowsTheDefaultPageAndKeepsTheLatestPageOnClose)
{
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    // A user without pages gets the built-in default page: quote board and chart page.
    ASSERT_TRUE(sandbox.WaitForRunLog("MainView::LoadLatestPage shows \"System page (tall)\".")) << sandbox.RunLog();
    EXPECT_NE(std::string::npos, sandbox.RunLog().find("MainView::InitDefaultPage end."));

    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
    EXPECT_EQ(0, terminal.ExitCode());
    EXPECT_TRUE(AppearInOrder(sandbox.RunLog(), {"OnClose. feed told to exit", "OnClose. latest page saved",
                                                 "OnClose. market data cleared", "ExitInstance: done."}))
        << sandbox.RunLog();
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find("damaged page"));
}

TEST_F(ProgramEndToEnd, ASecondStartHandsItsCommandLineToTheFirstAndEnds)
{
    TerminalProcess& first = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();

    TerminalProcess& second = sandbox.StartTerminal({"--from-second-start", kLoginLink});
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(0, second.ExitCode());
    ASSERT_TRUE(sandbox.WaitForRunLog("recv active end...")) << sandbox.RunLog();
    const std::string log = sandbox.RunLog();
    EXPECT_NE(std::string::npos, log.find("A second start handed over: --from-second-start"));
    EXPECT_EQ(std::string::npos, log.find("pwd=123456"));

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForExit());
}

TEST_F(ProgramEndToEnd, TheSettingsOfOneRunAreReadBackByTheNext)
{
    // The first run stores the user's theme (light) and language (English) choices.
    sandbox.WriteUserSetting("80001", "[DefaultMode]\nTheme=1\n");
    TerminalProcess& first = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    EXPECT_NE(std::string::npos, sandbox.RunLog().find("shown (theme 1, language 2)")) << sandbox.RunLog();
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForExit());
    const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("LastTime=")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("LastTime=1\n")) << "the run saved its choice anew: " << saved;

    sandbox.ClearRunLog();
    TerminalProcess& second = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    EXPECT_NE(std::string::npos, sandbox.RunLog().find("shown (theme 1, language 2)")) << sandbox.RunLog();
    second.Signal(SIGTERM);
    ASSERT_TRUE(second.WaitForExit());
}

TEST_F(ProgramEndToEnd, ThePositionsPanelGoesWhereTheUserLeftIt)
{
    // A user who left the panel docked finds it docked below the page after the login.
    TerminalProcess& first = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    ASSERT_TRUE(sandbox.WaitForRunLog("CPaneManager request 2: state 2, panel docked")) << sandbox.RunLog();
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForExit());
    // Docked at the close: no floating size is stored.
    EXPECT_EQ(std::string::npos, sandbox.ReadFile("UserData/80001/setting.ini").find("FloatHeight="));

    // One who left it floating finds it floating at the height it had; closing the terminal keeps
    // the window's size.
    sandbox.ClearRunLog();
    sandbox.WriteUserSetting("80001", "[IndentInfo]\nFloatPane=1\nFloatHeight=400\n");
    TerminalProcess& second = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog("CPaneManager request 1: state 1, panel floating")) << sandbox.RunLog();
    second.Signal(SIGTERM);
    ASSERT_TRUE(second.WaitForExit());
    const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("FloatHeight=400")) << saved;
    EXPECT_NE(std::string::npos, saved.find("FloatPane=1")) << saved;
}

TEST_F(ProgramEndToEnd, TheWatchListOfOneRunComesBackInTheNext)
{
    // The user's store holds a block of two of the broker's metals, as an earlier run left it.
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    CZiXuan earlier;
    ASSERT_EQ(earlier.AddBlock(L"Gold"), CZiXuan::kDone);
    earlier.AddCode(L"Gold", metals[1]->codeId);
    earlier.AddCode(L"Gold", metals[0]->codeId);
    const std::vector<unsigned char> blob = earlier.BuildSavedBlob();
    const CString store(sandbox.TerminalFolder() + "UserData/80001/stashbook.db");
    sandbox.WriteUserSetting("80001", "");
    {
        auto user = pxr9::stashbook::UserStore::Open(store);
        ASSERT_TRUE(user);
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_WATCH_LIST, blob.data(), blob.size()));
        // A store of this version (an older one is deleted at the login).
        const std::int32_t version = CConfig::kCurrentConfigVersion;
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_VERSION, &version, sizeof(version)));
    }

    ASSERT_NO_FATAL_FAILURE(RunUntilShownAndStop());

    // The run read the block after its login and saved it again at its end.
    auto user = pxr9::stashbook::UserStore::Open(store);
    ASSERT_TRUE(user);
    const auto saved = user->LoadConfigBlob(DB_CONFIG_WATCH_LIST);
    ASSERT_TRUE(saved);
    const auto blocks = pxr9::foundation::ParseWatchListBlob(*saved);
    ASSERT_TRUE(blocks);
    const auto gold = std::find_if(blocks->begin(), blocks->end(), [](const pxr9::foundation::WatchListBlock& block) {
        return block.strName == L"Gold";
    });
    ASSERT_NE(gold, blocks->end());
    EXPECT_EQ(gold->codes,
              (std::vector<UINT>{static_cast<UINT>(metals[1]->codeId), static_cast<UINT>(metals[0]->codeId)}));
}

// The quote columns the user chose, the general list (blob 108) and the watch-list key's (blob 113),
// come back after a run that showed the quote board.
TEST_F(ProgramEndToEnd, TheQuoteColumnsOfOneRunComeBackInTheNext)
{
    using pxr9::foundation::QuoteColumn;
    const std::vector<QuoteColumn> general{{8, 120}, {5, 140}, {3, 70}};
    const std::vector<QuoteColumn> watchList{{0, 80}, {8, 110}, {14, 65}, {1, 65}};
    const CString store(sandbox.TerminalFolder() + "UserData/80001/stashbook.db");
    sandbox.WriteUserSetting("80001", "");
    // A user whose store already holds columns in the current layout (an earlier run saved them).
    sandbox.WriteFile("UserData/80001/UserDataInfo.ini", "[IsNewVerSion]\nver=2\n");
    {
        auto user = pxr9::stashbook::UserStore::Open(store);
        ASSERT_TRUE(user);
        ASSERT_TRUE(
            user->SaveConfigBlob(DB_CONFIG_QUOTE_COLUMNS_FIRST, general.data(), general.size() * sizeof(QuoteColumn)));
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_QUOTE_COLUMNS_LAST, watchList.data(),
                                         watchList.size() * sizeof(QuoteColumn)));
        const std::int32_t version = CConfig::kCurrentConfigVersion;
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_VERSION, &version, sizeof(version)));
    }

    // The run logs in and shows the default page with its quote board, then ends.
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    ASSERT_TRUE(sandbox.WaitForRunLog("MainView::InitDefaultPage end.")) << sandbox.RunLog();
    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit());

    auto user = pxr9::stashbook::UserStore::Open(store);
    ASSERT_TRUE(user);
    const auto columnsOf = [&](int type) {
        std::vector<QuoteColumn> columns;
        if (const auto blob = user->LoadConfigBlob(type)) {
            columns.resize(blob->size() / sizeof(QuoteColumn));
            std::memcpy(columns.data(), blob->data(), columns.size() * sizeof(QuoteColumn));
        }
        return columns;
    };
    // The widths follow the board's grid; the columns are the user's, not the defaults.
    const auto fieldsOf = [](const std::vector<QuoteColumn>& columns) {
        std::vector<int> fields;
        for (const QuoteColumn& column : columns)
            fields.push_back(column.fieldId);
        return fields;
    };
    EXPECT_EQ(fieldsOf(columnsOf(DB_CONFIG_QUOTE_COLUMNS_FIRST)), fieldsOf(general));
    EXPECT_EQ(fieldsOf(columnsOf(DB_CONFIG_QUOTE_COLUMNS_LAST)), fieldsOf(watchList));
}

TEST_F(ProgramEndToEnd, ANewUsersStoreIsKeptWithTheSettingsOfTheFirstRun)
{
    sandbox.WriteUserSetting("80001", "");
    ASSERT_NO_FATAL_FAILURE(RunUntilShownAndStop());

    // The store the login found outdated (a new user has none) is started afresh, not left closed.
    auto user = pxr9::stashbook::UserStore::Open(CString(sandbox.TerminalFolder() + "UserData/80001/stashbook.db"));
    ASSERT_TRUE(user);
    const auto version = user->LoadConfigBlob(DB_CONFIG_VERSION);
    ASSERT_TRUE(version) << "the first run saved its configuration version";
    EXPECT_TRUE(user->LoadConfigBlob(DB_CONFIG_WATCH_LIST)) << "and its watch list";
}

TEST_F(ProgramEndToEnd, ANewUserGetsTheShippedFontsAndKeepsThemUnchangedAfterEachExit)
{
    const auto shipped =
        pxr9::stashbook::DefaultItems::Load(CString(sandbox.TerminalFolder() + "stashbook/defaults.ini"))
            .ConfigBlob(DB_CONFIG_FONTS);
    ASSERT_TRUE(shipped) << "the program ships its fonts";
    sandbox.WriteUserSetting("80001", "");
    const CString store(sandbox.TerminalFolder() + "UserData/80001/stashbook.db");
    for (const char* run : {"the first run", "the next run"}) {
        SCOPED_TRACE(run);
        sandbox.ClearRunLog();
        ASSERT_NO_FATAL_FAILURE(RunUntilShownAndStop());

        // The fonts the windows drew with are the ones the exit stored: the shipped ones, each
        // with its face, height and weight.
        auto user = pxr9::stashbook::UserStore::Open(store);
        ASSERT_TRUE(user);
        const auto fonts = user->LoadConfigBlob(DB_CONFIG_FONTS);
        ASSERT_TRUE(fonts);
        EXPECT_EQ(*shipped, *fonts);
        LOGFONTW first{};
        ASSERT_GE(fonts->size(), sizeof first);
        std::memcpy(&first, fonts->data(), sizeof first);
        EXPECT_EQ(400, first.lfWeight);
        EXPECT_FALSE(pxr9::core::GetFaceName(first).IsEmpty());
    }
}

TEST_F(ProgramEndToEnd, TheRunLogFollowsTheConfiguredLevelFromTheLoginOn)
{
    // The broker's environment configures level 2 (client_loglevel of its Barfetch.ini): from the
    // login click on, the run log takes level-2 lines, before it only level 1.
    ASSERT_NE(std::string::npos, sandbox.ReadFile("company/1/config/demo/Barfetch.ini").find("client_loglevel=2"));
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    // The gateway's login answer, a level-2 line, comes with the account's data.
    EXPECT_TRUE(sandbox.WaitForRunLog("] OnLogin id(", 20'000)) << sandbox.RunLog();
    terminal.Signal(SIGTERM);
    ASSERT_TRUE(terminal.WaitForExit());
    const std::string log = sandbox.RunLog();
    const std::size_t click = log.find("Login btn Click begin!");
    ASSERT_NE(std::string::npos, click) << log;
    EXPECT_NE(std::string::npos, log.find("\n[2] [", click)) << log;
    EXPECT_EQ(std::string::npos, log.find("\n[3] [")) << "nothing above the configured level";
    EXPECT_EQ(std::string::npos, log.substr(0, click).find("\n[2] [")) << "level 1 until the login";
}

} // namespace
} // namespace pxr9::app::testing
