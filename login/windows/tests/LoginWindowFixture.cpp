/*
 * Sets up and clears away, for each test, a login window that talks to a broker running in the
 * same process. SetUp works in a fixed order: program files, then the broker, then the lists that
 * name its ports, then the configuration read from those lists, and last the login logic. A test
 * then shows the window, logs in and pumps messages until the outcome arrives. Configuration,
 * language, state and market data live in process-wide singletons, so TearDown has to release them
 * before the next test.
 */
#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/HttpTrust.h"
#include "foundation/KeySettings.h"
#include "foundation/RememberedPasswords.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/State.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/SourceTree.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pxr9::login::windows::testing {
namespace {

// Tests edit these copies, so the source tree keeps its own files. A missing entry throws, because
// this overload of copy reports errors by exception.
void CopyResources(const core::testing::TempProgramFolder& folder)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const std::filesystem::path resources = source / "resources";
    for (const char* part : {"Glossa", "company", "config", "img", "linking.gif"}) {
        std::filesystem::copy(resources / part, folder.Path(part), std::filesystem::copy_options::recursive);
    }
}

} // namespace

void RecordingHost::ResetData()
{
    ++resets;
    CState::GetInstance()->Clear();
    CDataInterface::GetInstance()->InformExit();
}

trading::session::SessionNeighbours RecordingHost::TradeNeighbours() const
{
    return trading::testing::WithQuietNeighbours(tradeNeighbours);
}

// The results are stored before the message is posted, so a handler that asks for them finds them
// filled. Posting only queues the message: it is handled at a later pump, not inside this call.
// With noMarketServers the list is empty, yet the answer is still posted.
void RecordingHost::StartServerTest(HWND loginWindow, int)
{
    results = noMarketServers ? std::vector<MarketServerResult>() : ConfiguredMarketServers();
    if (serverTestAnswers)
        ::PostMessage(loginWindow, WM_LOGIN_MARKET_CONNECT, 2, 0);
}

void LoginWindowFixture::SetUp()
{
    setenv("TZ", "UTC", 1);
    // No secret service in tests: the installation's own key keeps remembered passwords.
    foundation::detail::UseSecretStore(nullptr);
    CopyResources(folder);
    // The phone accounts are asked for at the broker's brand.
    std::string companies = folder.Read("company/setting.ini");
    // 16 is the length of "querycompanyid=2". If the copied file lacked that text, find would give
    // npos and replace would throw std::out_of_range.
    companies.replace(companies.find("querycompanyid=2"), 16, "querycompanyid=1");
    folder.Write("company/setting.ini", companies);

    sim::SimOptions options;
    options.feedPort = 0;
    options.seed = 5;
    options.webEnabled = true;
    options.dataFolder = brokerData.Path().string();
    options.webSignKey = foundation::KeySettings::Read(L"open-sign-key").c_str();
    options.faults = brokerFaults;
    broker = std::make_unique<sim::SimServer>(options);
    std::string error;
    // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
    // runs, with logic and window still null.
    ASSERT_TRUE(broker->Start(error)) << error;
    foundation::SetHttpCaFile(broker->Web()->Certificates().caFile.string());
    // Needs the started broker, since the lists take their ports from it.
    WriteServerLists();
    // The QR-code service is the broker's.
    std::string client = folder.Read("company/1/config/qkclt.ini");
    const std::size_t qr = client.find("url=https://localhost:18443");
    ASSERT_NE(qr, std::string::npos);
    // 27 is the length of the address searched for, "url=" and port included; the rest of the line
    // stays as it was.
    client.replace(qr, 27, "url=" + WebBase());
    folder.Write("company/1/config/qkclt.ini", client);

    CConfig* config = CConfig::GetInstance();
    config->Init();
    config->LoadServerList();
    config->LoadUserIni();
    CLangPublic::GetInstance()->SetLanguage(2);
    CState::GetInstance()->SetAccept(true);

    LoginLogicSettings settings;
    const std::string base = WebBase();
    settings.queryUrl = base + "/open";
    settings.signKey = options.webSignKey;
    settings.centre.centreUrl = base;
    settings.centre.loginName = "pxr9";
    settings.centre.keyFile = broker->Web()->CentreKeys().publicKeyFile.string();
    settings.timeout = std::chrono::milliseconds(3000);
    logic = std::make_unique<CLoginLogic>(settings);
}

void LoginWindowFixture::TearDown()
{
    // The window goes first because it holds a raw pointer to the login logic, which is released
    // further down.
    window.reset();
    // A test that chose another language (a picture of each, say) leaves the next one the process's
    // own: choosing the language a test wants again changes nothing when it is already chosen.
    login::testing::LoginWindowsFixture::UseStartingLanguageAndTheme();
    DestroyTradeModule();
    // A login set the brand's pages to its language's section; the next window starts with the
    // plain section again, as the process does.
    CClientConfig::GetInstance()->SetUrlMode(CClientConfig::kUrlModeSimplified);
    CDataInterface::DestroyInstance();
    CData::DestroyInstance();
    logic.reset();
    broker.reset();
    CTradeData::DestroyInstance();
    CStashbook::ReleaseInstance();
    CState::DestroyInstance();
    CConfig::ReleaseInstance();
    CLangPublic::FreeLanguage();
    foundation::SetHttpCaFile({});
}

// Only the trade port can be overridden; market and feed ports stay the broker's. A call after
// SetUp changes the files alone, so the configuration must load them again to see it.
void LoginWindowFixture::WriteServerLists(int tradePort)
{
    const int trade = tradePort != 0 ? tradePort : broker->TradePort();
    const std::string gateway =
        "\n; The gateway of pxr9-sim in this test\n[QKGAMESVR]\ncount=1\nhost1=127.0.0.1\nport1=" +
        std::to_string(trade) +
        "\ntype1=1\n\n[QKMARKETSVR]\ncount=1\nhost1=127.0.0.1\nport1=" + std::to_string(broker->MarketPort()) +
        "\ntype1=1\nport=" + std::to_string(broker->MarketPort()) + "\n";
    const std::string feed = "[stocksvr]\ncount=1\nIP1=127.0.0.1\nport1=" + std::to_string(broker->FeedPort()) +
                             "\n\n[log]\nclient_loglevel=2\n"; // the shipped level
    for (const std::string environment : {"demo", "real"}) {
        const std::string serverFile = "company/1/config/qksvr" + environment + ".ini";
        std::string text = folder.Read(serverFile);
        // Cuts an earlier gateway section through to the end of the file, so a second call
        // replaces the section instead of adding another.
        const std::size_t at = text.find("\n; The gateway of pxr9-sim");
        if (at != std::string::npos)
            text.erase(at);
        folder.Write(serverFile, text + gateway);
        folder.Write("company/1/config/" + environment + "/Barfetch.ini", feed);
    }
}

// The assertion here ends only this helper, not the calling test.
void LoginWindowFixture::ShowWindow()
{
    window = std::make_unique<CDlgLogin>(host, nullptr);
    window->SetLoginLogic(logic.get());
    ASSERT_TRUE(window->CreateLoginWindow());
    window->PrepareShow();
    window->ShowWindow(SW_SHOW);
}

// Returns once the button's handler has returned; wait for the outcome with UntilLoginEnds.
void LoginWindowFixture::LogIn(const wchar_t* account, const wchar_t* password)
{
    window->SetAccountText(account);
    window->SetPasswordText(password);
    window->SendMessage(WM_LOGIN_BUTTON, 0, 0);
}

bool LoginWindowFixture::Until(const std::function<bool()>& done, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        gui::MessagePump::ProcessPending();
        QCoreApplication::processEvents();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check, for a condition that came true during the final sleep.
    return done();
}

// True means the login ended, not that it succeeded: a refused login also clears the busy state,
// so check host.mainShown. That flag stays set after a success, and a second login in the same
// test must clear it first.
bool LoginWindowFixture::UntilLoginEnds()
{
    return Until([this] { return host.mainShown || !window->IsBusy(); });
}

std::string LoginWindowFixture::WebBase() const
{
    return "https://localhost:" + std::to_string(broker->Web()->Port());
}

CString LoginWindowFixture::LangText(UINT id) const
{
    return LoadLangText(id);
}

} // namespace pxr9::login::windows::testing
