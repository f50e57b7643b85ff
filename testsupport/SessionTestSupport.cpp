/*
 * Runs a trade session against a real broker inside the test process and gives tests the means to
 * drive and inspect it. SetUp starts the broker on its own I/O thread, writes settings and server
 * lists that lead to it into the sandbox, and arms the messenger with the recording login window.
 * A test then starts the module with the neighbours from Given, pumps messages until a condition
 * holds, and reads the recorded calls, the posted messages or the broker's counters. Broker
 * objects are touched on the I/O thread, while dialogs and recorders belong to the test's thread.
 */
#include "testsupport/SessionTestSupport.h"

#include "foundation/AppMessenger.h"
#include "foundation/Config.h"
#include "platform/core/Messages.h"
#include "platform/core/Profile.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/TradeModule.h"

#include <filesystem>
#include <thread>

namespace pxr9::trading::session::testing {

void UseCompanyOne()
{
    // company/0/config/qkclt.ini of the sandbox names company 1 (written by the fixture).
    CConfig::GetInstance()->Init();
}

void RememberTradeServer(const wchar_t* host, int port)
{
    CConfig::GetInstance()->m_strLastTradeHost = host;
    CConfig::GetInstance()->m_nTradeServerPort = static_cast<USHORT>(port);
}

bool IsBackupListInUse()
{
    return CConfig::GetInstance()->m_nSessionValues[CConfig::kServerFileListSession] != 0;
}

namespace {

// A call counts when it starts with the prefix, since rfind from position 0 can match nowhere
// else. "ShowMessageDlg" therefore also counts "ShowMessageDlgEx ..." lines; a trailing space in
// the prefix tells them apart. An empty prefix counts every call.
int CountPrefixed(const std::vector<std::string>& calls, const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

} // namespace

int RecordingNeighbours::Count(const std::string& prefix) const
{
    return CountPrefixed(calls, prefix);
}

int RecordingRealDemoLogic::Count(const std::string& prefix) const
{
    return CountPrefixed(calls, prefix);
}

int RecordingWebAndWindows::Count(const std::string& prefix) const
{
    return CountPrefixed(calls, prefix);
}

// The condition runs on the calling thread, after a round of pumping and before the deadline
// check, so it is evaluated at least once even with a limit of zero.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        core::PumpMessages();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Network events arrive on the session's and the broker's threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Settle()
{
    // The condition never holds, so this pumps for the full 30 ms.
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
}

std::vector<std::pair<WPARAM, LPARAM>> StateMessages(const RecordingWindow& loginWindow)
{
    std::vector<std::pair<WPARAM, LPARAM>> states;
    // Posts with wParam 0 or 1 carry a text payload in lParam and are left out; from 2 on lParam
    // is handled as a plain value.
    for (const auto& message : loginWindow.messages)
        if (message.msg == WM_LOGIN_TRADE_STATE && message.wParam >= 2)
            states.emplace_back(message.wParam, message.lParam);
    return states;
}

std::vector<std::string> StatusTexts(RecordingWindow& loginWindow)
{
    std::vector<std::string> texts;
    for (auto& message : loginWindow.messages)
        if (message.msg == WM_LOGIN_TRADE_STATE && message.wParam < 2 && message.lParam != 0) {
            const std::unique_ptr<CString> text = core::TakePayload<CString>(message.lParam);
            texts.push_back(text->ToUtf8());
            // Ownership has passed to the local pointer. The zero keeps a later call and the
            // fixture's destructor from taking the same payload again, so a second call returns
            // only newer texts.
            message.lParam = 0;
        }
    return texts;
}

std::string ShippedAppKey()
{
    // Resolved from the running executable, so neither the working directory nor the sandbox
    // affects which file is read.
    const std::filesystem::path keys =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "config/keys.ini";
    return core::ReadProfileString(CString(keys.string().c_str()), L"keys", L"app-key").ToUtf8();
}

BrokerFixture::BrokerFixture() = default;

BrokerFixture::~BrokerFixture()
{
    // Frees the status texts that no test collected; those taken by StatusTexts have lParam 0 and
    // are skipped.
    for (auto& message : loginWindow.messages)
        if (message.msg == WM_LOGIN_TRADE_STATE && message.wParam < 2 && message.lParam != 0) [[maybe_unused]]
            const auto text = core::TakePayload<CString>(message.lParam);
}

void BrokerFixture::SetUp()
{
    m_service = StartBroker();
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // the services for null.
    ASSERT_NE(m_service, nullptr);
    m_tradePort = m_service->TradePort();
    m_marketPort = m_service->MarketPort();
    // The bootstrap settings choose company 1, whose own settings name it again (a login reads the
    // company id from the current brand's settings).
    // The application key the terminal shares with the broker (the market/message channel's login).
    sandbox.Write("config/keys.ini", "[keys]\napp-key=" + ShippedAppKey() + "\n");
    sandbox.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=1\n");
    sandbox.Write("company/1/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=1\n");
    UseCompanyOne();
    // Port 0 stands for m_tradePort, so the ports must have been read from the service before this
    // call.
    WriteServerLists({{"127.0.0.1", 0}});
    // The bitmaps of the dialog and the trade skin and the faced buttons' pictures, as installed
    // beside this program.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // The recursive copy creates img/res itself but not its parent folder.
    std::filesystem::create_directories(sandbox.Path("img"));
    std::filesystem::copy(program / "img/res", sandbox.Path("img/res"), std::filesystem::copy_options::recursive);
    for (const std::filesystem::directory_entry& picture : std::filesystem::directory_iterator(program / "img")) {
        if (picture.is_regular_file() && picture.path().filename().string().starts_with("button-"))
            std::filesystem::copy_file(picture.path(), sandbox.Path("img") / picture.path().filename());
    }
    GetAppMessenger()->Arm(loginWindow.Handle(), L"80001");
}

std::unique_ptr<sim::TradeService> BrokerFixture::StartBroker()
{
    std::unique_ptr<sim::TradeService> service;
    m_io.RunAndWait([&] {
        sim::TradeServiceOptions options;
        // With port 0 the system picks free ports; callers ask the started service which ones it
        // got.
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        options.pageSize = 5;
        options.tickInterval = std::chrono::milliseconds(10);
        options.appKey = ShippedAppKey();
        service = std::make_unique<sim::TradeService>(m_io.Context(), m_symbols, std::move(options));
        std::string error;
        if (!service->Start(error)) {
            // Recorded as a non-fatal failure because ASSERT would leave only the lambda; the null
            // result lets the caller stop.
            ADD_FAILURE() << error;
            service.reset();
        }
    });
    return service;
}

void BrokerFixture::GiveEnvironmentItsOwnBroker(const std::string& environment)
{
    m_environmentService = StartBroker();
    ASSERT_NE(m_environmentService, nullptr);
    const std::string trade =
        "[QKGAMESVR]\ncount=1\nhost1=127.0.0.1\nport1=" + std::to_string(m_environmentService->TradePort()) +
        "\ntype1=1\n";
    const std::string port = std::to_string(m_environmentService->MarketPort());
    // Replaces the lists of this one environment. A later WriteServerLists or UseBrokerPorts
    // rewrites both environments and points them back at the common ports.
    WriteEnvironmentServerList(environment, trade + "[QKMARKETSVR]\ncount=1\nhost1=127.0.0.1\nport1=" + port +
                                                "\ntype1=1\nport=" + port + "\n");
}

// Needs a preceding successful GiveEnvironmentItsOwnBroker, as the service is used unchecked.
std::size_t BrokerFixture::CountAtOwnBroker(sim::CountedRequest request)
{
    std::size_t count = 0;
    m_io.RunAndWait([&] { count = m_environmentService->Count(request); });
    return count;
}

void BrokerFixture::WriteEnvironmentServerList(const std::string& environment, const std::string& list)
{
    sandbox.Write("company/1/config/qksvr" + environment + ".ini", list);
    sandbox.Write("config/qksvr" + environment + ".ini", list);
}

void BrokerFixture::TearDown()
{
    // The module goes first, while the brokers still run. The services are then stopped on their
    // own thread, which has to happen before that thread itself is stopped.
    DestroyTradeModule();
    m_io.RunAndWait([this] {
        for (sim::TradeService* service : {m_service.get(), m_environmentService.get()})
            if (service)
                service->Stop();
    });
    m_io.Stop();
}

void BrokerFixture::UseBrokerPorts(int tradePort, int marketPort)
{
    // The ports are kept, so later WriteServerLists calls use them too. Count and OnService still
    // address the in-process broker.
    m_tradePort = tradePort;
    m_marketPort = marketPort;
    WriteServerLists({{"127.0.0.1", 0}});
}

void BrokerFixture::WriteServerLists(const std::vector<std::pair<std::string, int>>& tradeHosts, int count)
{
    // A negative count means the real number of hosts; any other value is written as given, even
    // if it differs from the entries that follow.
    std::string trade =
        "[QKGAMESVR]\ncount=" + std::to_string(count < 0 ? static_cast<int>(tradeHosts.size()) : count) + "\n";
    for (std::size_t i = 0; i < tradeHosts.size(); ++i) {
        const int port =
            tradeHosts[i].second == 0 && tradeHosts[i].first == "127.0.0.1" ? m_tradePort : tradeHosts[i].second;
        const std::string n = std::to_string(i + 1);
        trade +=
            "host" + n + "=" + tradeHosts[i].first + "\nport" + n + "=" + std::to_string(port) + "\ntype" + n + "=1\n";
    }
    const std::string market = "[QKMARKETSVR]\ncount=1\nhost1=127.0.0.1\nport1=" + std::to_string(m_marketPort) +
                               "\ntype1=1\nport=" + std::to_string(m_marketPort) + "\n";
    for (const std::string environment : {"real", "demo"})
        WriteEnvironmentServerList(environment, trade + market);
}

SessionNeighbours BrokerFixture::Given()
{
    SessionNeighbours given;
    given.shell = &neighbours;
    given.loginWindow = &neighbours;
    given.push = &neighbours;
    given.proxy = &proxy;
    given.realDemo = &logic;
    given.web = &web;
    given.windows = tradeWindows != nullptr ? tradeWindows : &web;
    given.panel = positionsPanel != nullptr ? positionsPanel : &web;
    given.diagnostics = &quietDiagnostics;
    given.speedTest = &speedTest;
    given.bindingPicture = &bindingPicture;
    given.orders = orderWindows != nullptr ? orderWindows : &web;
    given.messages = messageSink != nullptr ? messageSink : &web;
    given.lines = &web;
    return given;
}

void BrokerFixture::StartModule(const wchar_t* account, const wchar_t* password)
{
    StartTradeModule(nullptr, account, password, 0, true, L"Real", Given());
}

void BrokerFixture::RestartTradeSideOnRequest()
{
    // The credentials and neighbours are read when the callback runs, not when it is installed, so
    // the restart uses what the switch stored last.
    neighbours.onStartTradeLogin = [this] {
        Brasswick::start(loginWindow.Handle(), 0, logic.loginAccount, logic.loginPassword, nullptr, true, Given());
    };
}

// The last step is shortened to end exactly on time: 1200 ms in steps of 500 advances by 500, 500
// and 200. The step must be positive, or the loop would not end.
void BrokerFixture::Advance(std::int64_t ms, std::int64_t stepMs)
{
    for (std::int64_t done = 0; done < ms; done += stepMs) {
        sandbox.clock.Advance(std::min(stepMs, ms - done));
        // Handled messages may have caused network traffic, so real time is given for replies
        // before the manual clock moves on.
        if (core::PumpMessages() > 0)
            Settle();
    }
}

void BrokerFixture::OnService(const std::function<void(sim::TradeService&)>& task)
{
    // The task runs on the broker's thread and the caller waits, so it may capture the caller's
    // locals by reference.
    m_io.RunAndWait([&] { task(*m_service); });
}

std::size_t BrokerFixture::Count(sim::CountedRequest request)
{
    std::size_t count = 0;
    OnService([&](sim::TradeService& service) { count = service.Count(request); });
    return count;
}

void BrokerFixture::LoginAndLoad(const wchar_t* account, const wchar_t* password)
{
    StartModule(account, password);
    // Recorded hand-overs add up over the test, so exactly 1 fits the first login only. A failed
    // ASSERT leaves just this function, and the calling test continues unless it checks for the
    // failure.
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; })) << "the trade side was never handed over";
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelLoggedIn; }))
        << "the market/message channel never logged in";
}

CBrasswickerDlg& BrokerFixture::Dialog()
{
    // Dereferenced unchecked, so the module must be running; the same goes for Popup and its login
    // popup.
    return *GetTradeDialog();
}

CLoginDlg& BrokerFixture::Popup()
{
    return *GetTradeLoginPopup();
}

int BrokerFixture::HandOvers() const
{
    int count = 0;
    // A state message with wParam 2 counts only when its lParam is 1.
    for (const auto& [wParam, lParam] : StateMessages(loginWindow))
        count += wParam == 2 && lParam == 1 ? 1 : 0;
    return count;
}

} // namespace pxr9::trading::session::testing
