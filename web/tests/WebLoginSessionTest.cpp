// The program's web session behind the domain service's hidden window, against the broker's web
// services over verified TLS: a trade login opens a session and reads the portfolio back; an upload
// asked for goes out two seconds later with the default block's products; a session the store
// refuses or that has run out is renewed on the upload timer; another account's login drops the
// earlier session; hostile answers of the login API and the portfolio store leave no session and no
// list behind. The platform clock is driven by the test; the broker answers over real sockets.

#include "web/WebLoginSession.h"

#include "foundation/Config.h"
#include "foundation/HttpTrust.h"
#include "foundation/JsonParse.h"
#include "foundation/WatchListDefaults.h"
#include "login/DlgDomainUpdateMgr.h"
#include "login/DomainService.h"
#include "platform/core/Clock.h"
#include "sim/lib/WebServices.h"
#include "testsupport/ConfigSandbox.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace pxr9::web {
namespace {

using login::testing::PumpUntil;

// The block and the products the trade store and dictionary know, as a table.
class TableCatalogue final : public IPortfolioCatalogue
{
public:
    [[nodiscard]] std::vector<int> WatchListCodes() const override { return codes; }
    [[nodiscard]] PortfolioProduct Describe(std::uint32_t codeId) const override
    {
        PortfolioProduct product;
        product.proId = codeId;
        if (IsKnownProduct(codeId)) {
            product.precise = 2;
            product.ushPips = 10;
            product.names = PortfolioProduct::Names{"黃金", "GOLD", "黄金", 3};
        }
        return product;
    }
    [[nodiscard]] bool IsKnownProduct(std::uint32_t codeId) const override { return codeId != kUnknownCode; }

    static constexpr std::uint32_t kUnknownCode = 99;
    std::vector<int> codes;
};

// The hidden window asks nothing of its host here (no version answer is judged).
class SilentUpdateHost final : public login::IUpdateHost
{
public:
    bool AskToUpdate(const CString&, const CString&, bool) override { return false; }
    bool StartUpdater(const CString&, const std::vector<std::string>&) override { return false; }
    void EndTerminal() override {}
    [[nodiscard]] int LanguageId() const override { return 0; }
    [[nodiscard]] int Theme() const override { return 0; }
};

// Answers of a broken web side under "/hostile": the login API and the portfolio store.
class HostileRoutes final : public sim::IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        server.Get("/hostile/loginApi", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(Answer("loginApi"), "application/json");
        });
        server.Get("/hostile/collections/findOne", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(Answer("findOne"), "application/json");
        });
    }
    void Set(const std::string& route, std::string body)
    {
        const std::lock_guard lock(m_mutex);
        m_answers[route] = std::move(body);
    }

private:
    std::string Answer(const std::string& route)
    {
        const std::lock_guard lock(m_mutex);
        return m_answers[route];
    }
    std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
};

std::vector<std::uint32_t> ProductIds(const std::string& document)
{
    Json::Value root;
    std::vector<std::uint32_t> ids;
    if (!ParseJson(document, root) || !root["productlist"].isArray())
        return ids;
    for (const Json::Value& product : root["productlist"])
        ids.push_back(product["proId"].asUInt());
    return ids;
}

class WebLoginSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        m_services = std::make_unique<sim::WebServices>(options);
        m_services->Mount(m_hostile);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());

        const std::string base = "https://localhost:" + std::to_string(m_services->Port());
        m_settings.loginApiBase = base;
        m_settings.portfolioBase = base;
        m_settings.apiUser = "pxr9";
        m_settings.keyFile = m_services->CentreKeys().publicKeyFile.string();
        m_settings.companyId = 1;
        m_settings.timeout = std::chrono::milliseconds(2000);
        m_settings.credentials = {"90001", "888888", 0, false, "1"};
        m_catalogue.codes = {12, 11, 12, TableCatalogue::kUnknownCode};

        m_session = std::make_unique<WebLoginSession>([this] { return m_settings; }, m_catalogue);
        m_window = std::make_unique<login::CDlgDomainUpdateMgr>(m_domain, m_host, login::UpdateWindowSettings{});
        m_window->SetWebSession(m_session.get());
    }
    void TearDown() override
    {
        m_window.reset();
        m_session.reset();
        m_services.reset();
        foundation::SetHttpCaFile({});
    }

    // The session a trade login opens, with the portfolio read back (an empty store posts no list).
    bool LogIn()
    {
        const std::string before = m_session->Session().sid;
        m_session->OpenSessionAfterLogin();
        return NewSessionArrives(before);
    }
    // What the selection loader and the chooser post to upload the watch list.
    void AskUpload() { PostMessage(m_window->GetSafeHwnd(), WM_LOGINAPI_RESULT, 2, 1); }
    [[nodiscard]] std::string StoredDocument(const std::string& account = "90001") const
    {
        return m_services->Portfolio().Document(account);
    }
    // Pumps until a session other than `before` is held and its result was taken (the upload timer
    // runs from then).
    bool NewSessionArrives(const std::string& before)
    {
        const bool arrived =
            PumpUntil([&] { return m_session->HasLoginToken() && m_session->Session().sid != before; });
        core::PumpMessages();
        return arrived;
    }
    // Pumps until the store holds a document other than `before`.
    bool UploadArrives(const std::string& before)
    {
        return PumpUntil([&] { return StoredDocument() != before; });
    }

    core::ManualClock m_clock;
    core::testing::TemporaryFolder m_data{"pxr9-web-session"};
    HostileRoutes m_hostile;
    std::unique_ptr<sim::WebServices> m_services;
    WebSessionSettings m_settings;
    TableCatalogue m_catalogue;
    login::DomainService m_domain{login::DomainServiceSettings{}};
    SilentUpdateHost m_host;
    std::unique_ptr<WebLoginSession> m_session;
    std::unique_ptr<login::CDlgDomainUpdateMgr> m_window;
};

TEST_F(WebLoginSessionTest, ALoginOpensASessionAndTheWatchListGoesUpTwoSecondsAfterItIsAskedFor)
{
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(m_services->Sessions().Account(m_session->Session().sid, sim::WebClockMs()), "90001");
    EXPECT_GT(m_session->GetTokenRemainingMs(), 1000);
    EXPECT_EQ(m_session->GetLoginApiWindow(), m_window->GetSafeHwnd());

    AskUpload();
    core::PumpMessages();
    m_clock.Advance(1999);
    core::PumpMessages();
    EXPECT_TRUE(StoredDocument().empty()) << "not before two seconds";
    m_clock.Advance(1);
    ASSERT_TRUE(UploadArrives({}));
    EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{12, 11, TableCatalogue::kUnknownCode}))
        << "block order, each product once, an unknown one with id and company";

    // The next login reads the portfolio back: its products become the first list.
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return m_session->IsPortfolioLoaded(); }));
    EXPECT_EQ(m_session->GetDefaultCodes(), (std::vector<UINT>{12, 11, TableCatalogue::kUnknownCode}));
    EXPECT_EQ(m_session->GetSelectedCodes(), (std::vector<UINT>{12, 11, 12, TableCatalogue::kUnknownCode}))
        << "without a second list, the block's codes";
}

TEST_F(WebLoginSessionTest, TheLoginApisTokenSignsOnTheCustomerCentrePages)
{
    CConfig::GetInstance()->ClearWebSession();
    ASSERT_TRUE(LogIn());
    int timeLow = 0;
    int timeHigh = 0;
    const CString token = CConfig::GetInstance()->GetWebToken(timeLow, timeHigh);
    EXPECT_FALSE(token.IsEmpty());
    EXPECT_EQ(token.ToUtf8(), m_session->Session().token);
    EXPECT_EQ(timeLow, static_cast<int>(core::WallNow() & 0xFFFFFFFF)) << "the time the token came";
    CConfig::GetInstance()->ClearWebSession();
}

// The watch list as the selection loader meets it, and a main window that is up.
class TableWatchList final : public foundation::IWatchListLink
{
public:
    int AddBlock(const CString& name) override
    {
        return blocks.emplace(name, std::vector<UINT>{}).second ? 0 : kBlockExists;
    }
    int ClearBlock(const CString& name) override
    {
        blocks[name].clear();
        return 0;
    }
    int SetBlockCodes(const CString& name, const std::vector<UINT>& codes) override
    {
        blocks[name] = codes;
        return 0;
    }
    void BeginRestore() override
    {
        std::erase_if(blocks, [](const auto& block) { return block.first != L"持有品种"; });
    }
    bool SaveBlocks() override { return true; }
    std::map<CString, std::vector<UINT>> blocks;
};

class ShownMainWindow final : public foundation::IAppStateLink
{
public:
    [[nodiscard]] bool IsLoggedIn() const override { return true; }
};

TEST_F(WebLoginSessionTest, ThePortfolioReadBackFillsTheWatchListOfAnAccountNewOnThisMachine)
{
    // Another machine wrote the account's portfolio.
    ASSERT_TRUE(LogIn());
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives({}));

    // Here the account's block is empty and its default was never applied.
    foundation::testing::ConfigSandbox app;
    app.WriteTexts("13764\t我的自选\n");
    TableWatchList watchList;
    ShownMainWindow mainWindow;
    CConfig::GetInstance()->SetLinks({.watchList = &watchList, .selectInfo = m_session.get(), .appState = &mainWindow});
    CConfig::GetInstance()->m_strUserName = L"90001";
    m_catalogue.codes = {};
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return !watchList.blocks[L"我的自选"].empty(); }));
    EXPECT_EQ(watchList.blocks[L"我的自选"], (std::vector<UINT>{12, 11})) << "the known products, in order";
    EXPECT_TRUE(GetDefZiXuan(L"90001"));
    EXPECT_EQ(m_session->GetSelectedCodes(), (std::vector<UINT>{12, 11, TableCatalogue::kUnknownCode}));

    // At the next login the applied flag keeps the block as the user left it.
    watchList.blocks[L"我的自选"] = {11};
    m_catalogue.codes = {11};
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return m_session->IsPortfolioLoaded(); }));
    core::PumpMessages();
    EXPECT_EQ(watchList.blocks[L"我的自选"], (std::vector<UINT>{11}));
    CConfig::GetInstance()->SetLinks({});
}

TEST_F(WebLoginSessionTest, TheChoosersUploadGoesThroughTheProgramsWebSession)
{
    // The watch-list chooser's OK asks through the configuration's link, as the program sets it.
    CConfig::GetInstance()->SetLinks({.selectInfo = m_session.get()});
    ASSERT_TRUE(LogIn());
    m_catalogue.codes = {11, 12};
    StartSelectionUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives({}));
    EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{11, 12}));

    // With the session run out, the upload waits for a new web login.
    const std::string before = StoredDocument();
    const std::string sid = m_session->Session().sid;
    m_catalogue.codes = {12};
    m_clock.Advance(3'600'000);
    StartSelectionUpload();
    ASSERT_TRUE(NewSessionArrives(sid));
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives(before));
    EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{12}));
    CConfig::GetInstance()->SetLinks({});
}

TEST_F(WebLoginSessionTest, ARefusedOrExpiredSessionIsRenewedOnTheUploadTimer)
{
    ASSERT_TRUE(LogIn());
    const std::string first = m_session->Session().sid;

    // The broker ended the session the terminal still holds: the write is refused, and a minute
    // later it goes again under a new session.
    m_services->Sessions().ExpireAll();
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(PumpUntil([&] { return !m_session->HasLoginToken(); })) << "the refusal drops the session";
    EXPECT_TRUE(StoredDocument().empty());
    m_clock.Advance(59'999);
    core::PumpMessages();
    EXPECT_FALSE(m_session->HasLoginToken()) << "the retry waits a minute";
    m_clock.Advance(1);
    ASSERT_TRUE(NewSessionArrives(first)) << "the retry asks for a session first";
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives({}));

    // The session ran out on the terminal's clock: the upload asks for a new one first.
    const std::string second = m_session->Session().sid;
    const std::string before = StoredDocument();
    m_catalogue.codes = {11};
    m_clock.Advance(3'600'000);
    EXPECT_EQ(m_session->GetTokenRemainingMs(), 0);
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(NewSessionArrives(second));
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives(before));
    EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{11}));
}

TEST_F(WebLoginSessionTest, EveryFailedWriteIsTriedAgainAMinuteLaterUnderANewSession)
{
    const struct
    {
        const char* name;
        sim::WebFault fault;
    } faults[] = {
        {"HTTP 500", sim::WebFault::ServerError},   {"empty body", sim::WebFault::EmptyBody},
        {"an HTML page", sim::WebFault::NotJson},   {"past the time-out", sim::WebFault::Slow},
        {"dropped", sim::WebFault::DropConnection},
    };
    ASSERT_TRUE(LogIn());
    int code = 100;
    for (const auto& c : faults) {
        const std::string before = StoredDocument();
        const std::string sid = m_session->Session().sid;
        m_catalogue.codes = {++code};
        m_services->Server().SetFault("/collections/update", c.fault);
        AskUpload();
        core::PumpMessages();
        m_clock.Advance(2000);
        ASSERT_TRUE(PumpUntil([&] { return !m_session->HasLoginToken(); })) << c.name << ": the session is dropped";
        EXPECT_EQ(StoredDocument(), before) << c.name;

        m_services->Server().ClearFaults();
        m_clock.Advance(60'000);
        ASSERT_TRUE(NewSessionArrives(sid)) << c.name;
        m_clock.Advance(2000);
        ASSERT_TRUE(UploadArrives(before)) << c.name;
        EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(code)}))
            << c.name;
    }
}

TEST_F(WebLoginSessionTest, AnotherAccountsLoginNeverWritesUnderTheEarlierSession)
{
    ASSERT_TRUE(LogIn());
    m_settings.credentials = {"80001", "123456", 2, true, "1"};
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(m_services->Sessions().Account(m_session->Session().sid, sim::WebClockMs()), "80001");
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(PumpUntil([&] { return !StoredDocument("80001").empty(); }));
    EXPECT_TRUE(StoredDocument("90001").empty());

    // A login the web side refuses leaves no session: the earlier account's is gone at once.
    m_settings.credentials.password = "wrong";
    m_session->OpenSessionAfterLogin();
    EXPECT_FALSE(m_session->HasLoginToken());
    EXPECT_TRUE(m_session->Session().sid.empty());
}

// Another account logged in since the session was opened (an account switch): a session asked
// for then carries the credentials of the account logged in now, never the earlier ones.
TEST_F(WebLoginSessionTest, ASessionAskedAfterTheAccountChangedIsTheNewAccounts)
{
    ASSERT_TRUE(LogIn());
    const std::string first = m_session->Session().sid;
    m_settings.credentials = {"80001", "123456", 0, true, "1"};
    m_session->DropSession();
    m_session->StartLoginApi();
    ASSERT_TRUE(NewSessionArrives(first));
    EXPECT_EQ(m_services->Sessions().Account(m_session->Session().sid, sim::WebClockMs()), "80001");
}

// From the end of an account's session (an account switch, a relogin prompt) to the next login's,
// the chooser's OK and a due upload ask no session, neither with the account left nor with one
// typed but not yet logged in; the next login opens one again.
TEST_F(WebLoginSessionTest, AnEndedSessionAsksNothingUntilTheNextLoginOpensOne)
{
    ASSERT_TRUE(LogIn());
    m_session->EndSession();
    const std::size_t held = m_services->Sessions().Count();
    m_settings.credentials = {"80001", "123456", 0, true, "1"}; // typed, not logged in
    m_session->StartLoginApi();
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    // A session asked above would arrive well within this bound from the local services.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (!m_session->HasLoginToken() && std::chrono::steady_clock::now() < bound) {
        core::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(m_session->HasLoginToken());
    EXPECT_EQ(held, m_services->Sessions().Count());
    EXPECT_TRUE(StoredDocument().empty());

    ASSERT_TRUE(LogIn());
    EXPECT_EQ(m_services->Sessions().Account(m_session->Session().sid, sim::WebClockMs()), "80001");
}

// The account's session ends (an account switch) while its portfolio is on the way: the reply is
// dropped, and nothing of the account's lists stays.
TEST_F(WebLoginSessionTest, AnEndedSessionsPortfolioReplyIsDropped)
{
    ASSERT_TRUE(LogIn());
    AskUpload();
    core::PumpMessages();
    m_clock.Advance(2000);
    ASSERT_TRUE(UploadArrives({}));
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return m_session->IsPortfolioLoaded(); }));

    m_session->StartPortfolioRead();
    m_session->EndSession();
    core::PumpMessages();
    EXPECT_FALSE(m_session->IsPortfolioLoaded());
    EXPECT_TRUE(m_session->GetDefaultCodes().empty());
    EXPECT_FALSE(m_session->HasLoginToken());
}

// The account's session ends (an account switch) while an upload of its watch list is owed: due on
// the upload timer, waiting for a session of its own, or to be tried again after a refused write.
// The account's list goes into its own portfolio under its own session, and the next account's
// login and its upload timer write nothing of it anywhere.
TEST_F(WebLoginSessionTest, AnUploadOwedWhenTheAccountGoesIsStoredUnderThatAccount)
{
    const struct
    {
        const char* name;
        std::function<void()> owe; // leaves an upload owed, not yet stored
    } cases[] = {
        {"due on the upload timer",
         [&] {
             AskUpload();
             core::PumpMessages();
             m_clock.Advance(1000);
             core::PumpMessages();
         }},
        {"waiting for a session",
         [&] {
             CConfig::GetInstance()->SetLinks({.selectInfo = m_session.get()});
             m_clock.Advance(3'600'000);
             StartSelectionUpload();
             CConfig::GetInstance()->SetLinks({});
         }},
        {"tried again after a refused write",
         [&] {
             m_services->Sessions().ExpireAll();
             AskUpload();
             core::PumpMessages();
             m_clock.Advance(2000);
             ASSERT_TRUE(PumpUntil([&] { return !m_session->HasLoginToken(); })) << "the refusal";
         }},
    };
    std::uint32_t own = 20;
    for (const auto& c : cases) {
        m_settings.credentials = {"90001", "888888", 0, false, "1"};
        m_catalogue.codes = {12, static_cast<int>(++own)};
        ASSERT_TRUE(LogIn()) << c.name;
        const std::string before = StoredDocument();
        const std::string nextBefore = StoredDocument("80001");
        c.owe();
        ASSERT_EQ(StoredDocument(), before) << c.name << ": stored before the account went";

        m_session->EndSession();
        m_settings.credentials = {"80001", "123456", 0, true, "1"};
        m_catalogue.codes = {13};
        ASSERT_TRUE(UploadArrives(before)) << c.name << ": the list of the account that went is lost";
        EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{12, own})) << c.name;

        ASSERT_TRUE(LogIn()) << c.name;
        m_clock.Advance(60'000);
        core::PumpMessages();
        EXPECT_EQ(ProductIds(StoredDocument()), (std::vector<std::uint32_t>{12, own})) << c.name;
        EXPECT_EQ(StoredDocument("80001"), nextBefore) << c.name << ": the next account's list went up unasked";
        m_session->EndSession();
    }
}

TEST_F(WebLoginSessionTest, HostileLoginApiAnswersIssueNoSessionAndKeepTheHeldOne)
{
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const struct
    {
        const char* name;
        std::string body;    // served by the hostile route
        sim::WebFault fault; // or a fault of the broker's own route
    } answers[] = {
        {"not JSON", "<html>busy</html>", sim::WebFault::None},
        {"deep nesting", deep, sim::WebFault::None},
        {"deep nesting in the session id", R"({"code":"success","sid":)" + deep + "}", sim::WebFault::None},
        {"no code", R"({"sid":"s","token":"t"})", sim::WebFault::None},
        {"code not a text", R"({"code":1,"sid":"s"})", sim::WebFault::None},
        {"HTTP 500", {}, sim::WebFault::ServerError},
        {"empty body", {}, sim::WebFault::EmptyBody},
        {"an HTML page", {}, sim::WebFault::NotJson},
        {"past the time-out", {}, sim::WebFault::Slow},
        {"dropped", {}, sim::WebFault::DropConnection},
    };
    const std::string base = m_settings.loginApiBase;
    const std::string keyFile = m_settings.keyFile;
    login::testing::RecordingWindow window;
    CLoginApiClient client;
    client.SetWindow(window.Handle());
    client.SetTimeout(std::chrono::milliseconds(1000));
    const std::string good = LoginApiUrl(base, "pxr9", keyFile, LoginApiParam(m_settings.credentials, 1));
    client.LoginApi(good, 1);
    const auto issued = window.WaitFor<std::string>(WM_LOGINAPI_REPLY);
    ASSERT_TRUE(issued);
    client.OnLoginApiReply(1, *issued);
    const std::string sid = client.Result().sid;
    ASSERT_FALSE(sid.empty());

    for (const auto& c : answers) {
        m_hostile.Set("loginApi", c.body);
        m_services->Server().SetFault("/loginApi", c.fault);
        const std::string url = c.fault == sim::WebFault::None ? base + "/hostile" : base;
        client.LoginApi(LoginApiUrl(url, "pxr9", keyFile, LoginApiParam(m_settings.credentials, 1)), 2);
        const auto answered = window.WaitForMessage(WM_LOGINAPI_REPLY);
        ASSERT_TRUE(answered) << c.name << ": every request ends with a reply message";
        const WPARAM kind = answered->first;
        EXPECT_EQ(kind, 2u) << c.name;
        if (const auto text = core::TakePayload<std::string>(answered->second)) {
            client.OnLoginApiReply(static_cast<int>(kind), *text);
        } else {
            EXPECT_NE(c.fault, sim::WebFault::None) << c.name << ": only a failed transfer brings no text";
        }
        EXPECT_EQ(client.Result().sid, sid) << c.name << ": the held session id stays";
        if (c.fault == sim::WebFault::None) {
            EXPECT_FALSE(client.IsLoggedIn()) << c.name;
        }
    }
    m_services->Server().ClearFaults();
}

TEST_F(WebLoginSessionTest, HostilePortfolioAnswersBringNoListOrABoundedOne)
{
    std::string huge = R"({"code":"success","data":{"productlist":[)";
    for (int i = 0; i < 20000; ++i)
        huge += std::string(i == 0 ? "" : ",") + R"({"proId":)" + std::to_string(i + 1) + R"(,"companyId":1})";
    huge += "]}}";
    const struct
    {
        const char* name;
        std::string body;
        sim::WebFault fault;
        std::optional<std::size_t> products; // the size of the list posted, none for no list
    } answers[] = {
        {"not JSON", "<html>", sim::WebFault::None, std::nullopt},
        {"deep nesting", R"({"code":"success","data":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
         sim::WebFault::None, std::nullopt},
        {"no product list", R"({"code":"success","data":{}})", sim::WebFault::None, std::nullopt},
        {"entries without fields", R"({"code":"success","data":{"productlist":[{},{"proId":"7"}]}})",
         sim::WebFault::None, 0},
        {"20,000 products", huge, sim::WebFault::None, kMaxPortfolioProducts},
        {"a reply past the size limit", huge + std::string(9 * 1024 * 1024, ' '), sim::WebFault::None, std::nullopt},
        {"HTTP 500", {}, sim::WebFault::ServerError, std::nullopt},
        {"empty body", {}, sim::WebFault::EmptyBody, std::nullopt},
        {"past the time-out", {}, sim::WebFault::Slow, std::nullopt},
        {"dropped", {}, sim::WebFault::DropConnection, std::nullopt},
    };
    const std::string base = m_settings.portfolioBase;
    login::testing::RecordingWindow window;
    for (const auto& c : answers) {
        m_hostile.Set("findOne", c.body);
        m_services->Server().SetFault("/collections/findOne", c.fault);
        CSelectInfoSync sync(c.fault == sim::WebFault::None ? base + "/hostile" : base, 1,
                             std::chrono::milliseconds(1000));
        sync.GetSelectInfo("sid", window.Handle());
        const auto answered = window.WaitForMessage(WM_PORTFOLIO_LOADED);
        ASSERT_TRUE(answered) << c.name;
        const auto list = core::TakePayload<login::SelectProductList>(answered->second);
        ASSERT_EQ(list != nullptr, c.products.has_value()) << c.name;
        if (list) {
            EXPECT_EQ(list->size(), *c.products) << c.name;
        }
    }
    m_services->Server().ClearFaults();
}

} // namespace
} // namespace pxr9::web
