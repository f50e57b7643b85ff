// The domain service's update window against the broker's web services over verified TLS: the
// version answer decides once whether to ask, tell (forced) or do nothing; the updater gets its
// argument list and the terminal ends only once it started; a query without any answer is tried
// again once after 10 seconds; a domain list's newer update entry forces the update when the
// answer failed; the list's domain rewrites the configured addresses.

#include "login/DlgDomainUpdateMgr.h"
#include "login/DomainService.h"

#include "foundation/Config.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/HttpTrust.h"
#include "platform/core/Clock.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace pxr9::login {
namespace {

// Stands in for the terminal: it records each request of the update window and answers with the
// preset agree and startable. The tests change these after the window was built, which works
// because the window uses this very object and not a copy.
class RecordingUpdateHost final : public IUpdateHost
{
public:
    struct Question
    {
        CString text;
        bool forced;
    };
    struct Start
    {
        CString program;
        std::vector<std::string> arguments;
    };

    bool AskToUpdate(const CString& text, const CString&, bool forced) override
    {
        // Recorded before the answer is given, so a declined question counts as well.
        questions.push_back({text, forced});
        return agree;
    }
    bool StartUpdater(const CString& program, const std::vector<std::string>& arguments) override
    {
        // An attempt counts even when the start fails; starts and ends together show whether the
        // terminal waited for a successful start.
        starts.push_back({program, arguments});
        return startable;
    }
    void EndTerminal() override { ++ends; }
    // The language 2 and the theme 1 come back in the updater's arguments as "-lang:2" and
    // "-theme:1".
    [[nodiscard]] int LanguageId() const override { return 2; }
    [[nodiscard]] int Theme() const override { return 1; }

    bool agree = true;
    bool startable = true;
    std::vector<Question> questions;
    std::vector<Start> starts;
    int ends = 0;
};

// Delivers messages until the condition holds (the broker answers over real sockets).
bool PumpUntil(const std::function<bool()>& condition)
{
    // The limit is real time on purpose. The fixture's manual clock moves only when a test
    // advances it, so a limit measured on that clock would never be reached.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        // The results of the web calls come to the window as messages on this thread; sleeping
        // without pumping would leave the condition unmet.
        core::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class DomainUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    }
    void TearDown() override
    {
        // The window was built on the domain service, so it has to go first.
        m_window.reset();
        m_domain.reset();
        foundation::SetHttpCaFile({});
    }

    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services->Port()); }

    // A fresh domain service and update window, the login window already up.
    void Open(DomainServiceSettings domain = {}, std::string newsUrl = {})
    {
        // The old window must be gone before the assignment below destroys the domain service it
        // was built on. This matters in the tests that call Open once per case.
        m_window.reset();
        // Well below the 20 seconds PumpUntil allows, so a query that times out still ends within
        // the wait.
        domain.timeout = std::chrono::milliseconds(3000);
        m_domain = std::make_unique<DomainService>(domain);
        m_domain->OnLoginWindowReady();
        UpdateWindowSettings settings;
        // Without an address of its own a test asks the broker; another address lets a test start
        // from a host that does not exist.
        settings.newsUrl = CString((newsUrl.empty() ? Base() : newsUrl).c_str());
        settings.companyId = L"1";
        // The version that offers are compared with: 1.6.0 is newer, 1.5.0 the same and 1.4.0
        // older.
        settings.installedVersion = ParseVersionNumber(L"1.5.0");
        settings.mainTitle = L"PXR9";
        settings.ownFileName = L"PXR9";
        settings.programFolder = GetAppDir();
        // Drops what the previous case recorded and sets agree and startable back to true, so a
        // case has to set its own values after Open, not before.
        m_host = RecordingUpdateHost{};
        m_window = std::make_unique<CDlgDomainUpdateMgr>(*m_domain, m_host, settings);
    }

    void Offer(const char* version, const char* force, const std::string& url = "https://localhost/p.zip")
    {
        // The force text "2" marks a forced update and "0" an optional one in the cases below.
        m_services->Version().SetVersion({version, "Faster <b>charts</b>\r\nFixes", url, force});
    }

    // The clock is the first member, so it is in place before a window sets a timer and is
    // destroyed after the windows that use it.
    core::ManualClock m_clock;
    core::testing::TempProgramFolder m_program{"pxr9-update-window"};
    core::testing::TemporaryFolder m_data{"pxr9-update-sim"};
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<DomainService> m_domain;
    RecordingUpdateHost m_host;
    std::unique_ptr<CDlgDomainUpdateMgr> m_window;
};

TEST_F(DomainUpdate, TheAnswerDecidesOnceWhetherToAskTellOrDoNothing)
{
    struct Case
    {
        const char* what;
        const char* version;
        const char* force;
        std::string url;
        bool agree;
        bool startable;
        // Also decides whether a notes page is expected: updateInfo.html has to exist exactly when
        // a question was asked.
        int questions;
        bool forced;
        int starts;
        int ends;
    };
    // Force alone is not enough: an older version and a package over plain http do nothing even
    // with "2". A forced offer starts the updater although the user declined. With the updater
    // missing the start is tried once, but the terminal stays open, hence starts 1 and ends 0.
    const Case cases[] = {
        {"newer, agreed", "1.6.0", "0", "https://localhost/p.zip", true, true, 1, false, 1, 1},
        {"newer, declined", "1.6.0", "0", "https://localhost/p.zip", false, true, 1, false, 0, 0},
        {"forced, even when declined", "2.0.0", "2", "https://localhost/p.zip", false, true, 1, true, 1, 1},
        {"updater missing", "1.6.0", "0", "https://localhost/p.zip", true, false, 1, false, 1, 0},
        {"same version", "1.5.0", "0", "https://localhost/p.zip", true, true, 0, false, 0, 0},
        {"older, forced", "1.4.0", "2", "https://localhost/p.zip", true, true, 0, false, 0, 0},
        {"package over plain http", "1.6.0", "2", "http://localhost/p.zip", true, true, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Removes the page an earlier case may have left, so that its presence below speaks for
        // this case alone.
        std::filesystem::remove(m_program.Path("updateInfo.html"));
        Offer(c.version, c.force, c.url);
        Open();
        m_host.agree = c.agree;
        m_host.startable = c.startable;
        m_window->Start();
        // The version also counts as handled when there is nothing to do, so the cases without a
        // question end the wait too.
        ASSERT_TRUE(PumpUntil([&] { return m_window->IsVersionHandled(); })) << c.what;
        EXPECT_EQ(static_cast<int>(m_host.questions.size()), c.questions) << c.what;
        EXPECT_EQ(static_cast<int>(m_host.starts.size()), c.starts) << c.what;
        EXPECT_EQ(m_host.ends, c.ends) << c.what;
        EXPECT_EQ(std::filesystem::exists(m_program.Path("updateInfo.html")), c.questions == 1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(m_program.Path("config/MsgVersion.txt")))
            << c.what << ": the answer's file goes once it was read";
        if (c.questions == 1) {
            EXPECT_EQ(m_host.questions[0].forced, c.forced) << c.what;
            EXPECT_EQ(m_host.questions[0].text.Left(5), CString(L"PXR9 ")) << c.what;
        }
        if (c.starts == 1) {
            EXPECT_EQ(m_host.starts[0].program, GetAppDir() + L"Update") << c.what;
            // The whole list is compared, so a change in the order of the arguments fails here as
            // well. The test of the list's update entry relies on the version being at index 2 and
            // the URL at index 3.
            EXPECT_EQ(
                m_host.starts[0].arguments,
                (std::vector<std::string>{"-first", "-lang:2", std::string("-version:") + c.version, "-url:" + c.url,
                                          "-restart_exe:PXR9", "-comment:updateInfo.html", "-theme:1"}))
                << c.what;
        }
    }
    // The page carries the server's notes as text.
    EXPECT_EQ(m_program.Read("updateInfo.html").find("<b>charts"), std::string::npos);
}

TEST_F(DomainUpdate, ALaterAnswerInTheSameRunIsIgnored)
{
    // The first answer offers the installed version and so settles the matter without a question.
    // The second one, newer and forced, would be certain to ask if it were judged.
    Offer("1.5.0", "0");
    Open();
    m_window->Start();
    ASSERT_TRUE(PumpUntil([&] { return m_window->IsVersionHandled(); }));
    Offer("1.6.0", "2");
    m_window->StartVersionCheck();
    // The later answer lands in the reply file before the window is told, and the window takes the
    // file away when it handles the answer. Nothing is delivered while the file is awaited, so the
    // file stays until the answer has been handled.
    const std::filesystem::path reply = m_program.Path("config/MsgVersion.txt");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(reply) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(std::filesystem::exists(reply)) << "the later answer came";
    // IsVersionHandled is already true from the first answer and cannot serve as the signal here.
    // Only the file's disappearance shows that the second answer was dealt with, and only then
    // does an empty question list prove anything.
    ASSERT_TRUE(PumpUntil([&] { return !std::filesystem::exists(reply); }));
    EXPECT_TRUE(m_host.questions.empty());
}

TEST_F(DomainUpdate, AQueryWithoutAnswerIsTriedOnceMoreAfterTenSeconds)
{
    // Armed once the failed query came back: the retry comes due before the 5-minute list timer.
    const auto retryArmed = [] {
        // The clock stands still between calls to Advance, so a retry just armed is due at exactly
        // now plus the delay, hence "<=" and not "<". A list timer 5 minutes ahead lies beyond
        // that bound, and with no timer at all INT64_MAX keeps the result false.
        return core::NextTimerDueMs().value_or(INT64_MAX) <= core::NowMs() + CDlgDomainUpdateMgr::kRetryDelayMs;
    };
    struct Case
    {
        const char* what;
        sim::WebFault fault;
        bool recovers;
    };
    const Case cases[] = {
        {"server error, then an answer", sim::WebFault::ServerError, true},
        {"dropped, then an answer", sim::WebFault::DropConnection, true},
        {"past the time-out, then an answer", sim::WebFault::Slow, true},
        {"server error twice", sim::WebFault::ServerError, false},
    };
    for (const Case& c : cases) {
        // The fault is set before the window opens, so that the very first query meets it.
        m_services->Server().SetFault("/queryVersion", c.fault);
        Offer("1.6.0", "0");
        Open();
        m_window->Start();
        // The retry timer has to exist before the clock moves. Advancing while the first query is
        // still under way would pass the delay with nothing to fire.
        ASSERT_TRUE(PumpUntil(retryArmed)) << c.what;
        EXPECT_FALSE(m_window->IsVersionHandled()) << c.what << ": the retry's answer is judged";
        // Lifted between the two queries: the first has failed already, and the retry finds a
        // working server.
        if (c.recovers)
            m_services->Server().SetFault("/queryVersion", sim::WebFault::None);
        // Makes the retry due at once, without ten seconds of real waiting.
        m_clock.Advance(CDlgDomainUpdateMgr::kRetryDelayMs);
        ASSERT_TRUE(PumpUntil([&] { return m_window->IsVersionHandled(); })) << c.what;
        // After a recovery the newer 1.6.0 leads to one question. After a second failure the
        // version still counts as handled, but nobody is asked.
        EXPECT_EQ(m_host.questions.size(), c.recovers ? 1u : 0u) << c.what;
        EXPECT_FALSE(retryArmed()) << c.what << ": one retry only";
        m_services->Server().SetFault("/queryVersion", sim::WebFault::None);
    }
}

TEST_F(DomainUpdate, ANewerUpdateEntryOfTheListForcesTheUpdateWhenTheAnswerFailed)
{
    m_services->Version().SetDomainList(
        R"({"LoopDomainCount":0,"listDomain":["localhost"],"update":{"version":"3.0.0","url":"https://localhost/u.zip"}})");
    // The transfer succeeds but its body cannot be read. The window does not wait for a retry in
    // this case: the check below completes without the clock being advanced.
    m_services->Server().SetFault("/queryVersion", sim::WebFault::NotJson);
    // The notes page of an earlier offer is still in the program folder.
    m_program.Write("updateInfo.html", "<html><body><p>1.4.0</p><p>notes of an older version</p></body></html>");
    DomainServiceSettings domain;
    domain.listUrl = Base() + "/domain/list";
    Open(domain);
    // The list has to be in before the version check, because its update entry is what the window
    // falls back on once the version answer proves useless.
    m_domain->StartRequest(m_window->GetSafeHwnd());
    // Both states are excluded: Idle would be true before the run has begun, Running while it is
    // still under way.
    ASSERT_TRUE(PumpUntil(
        [&] { return m_domain->State() != DomainRunState::Running && m_domain->State() != DomainRunState::Idle; }));
    ASSERT_TRUE(m_domain->UpdateEntry());
    EXPECT_FALSE(m_domain->ShouldRun()) << "a loop count of 0 ends the runs";
    m_window->StartVersionCheck();
    ASSERT_TRUE(PumpUntil([&] { return m_window->IsVersionHandled(); }));
    ASSERT_EQ(m_host.questions.size(), 1u);
    // The list's entry carries no force field; that it stands in for a failed answer is what makes
    // the update forced.
    EXPECT_TRUE(m_host.questions[0].forced);
    ASSERT_EQ(m_host.starts.size(), 1u);
    EXPECT_EQ(m_host.starts[0].arguments[2], "-version:3.0.0");
    EXPECT_EQ(m_host.starts[0].arguments[3], "-url:https://localhost/u.zip");
    // The page the updater shows is the forced version's, not the earlier offer's.
    const std::string notes = m_program.Read("updateInfo.html");
    EXPECT_NE(notes.find("3.0.0"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("older version"), std::string::npos) << notes;
}

TEST_F(DomainUpdate, AListThatNamesTheVersionHostStartsTheQueryAgainThere)
{
    // The configured message-service host does not exist; the list's pair leads the query to the
    // broker, long before the retry after a failed query would come due.
    const std::string port = std::to_string(m_services->Port());
    // Both sides of the pair carry the port, as the news address does. The query thus moves from
    // versions.invalid to localhost on the same port.
    m_services->Version().SetDomainList(R"({"LoopDomainCount":0,"listDomain":["localhost"],"UDomainRP":")"
                                        "versions.invalid:" +
                                        port + ",localhost:" + port + R"("})");
    Offer("1.6.0", "0");
    DomainServiceSettings domain;
    domain.listUrl = Base() + "/domain/list";
    Open(domain, "https://versions.invalid:" + port);
    // This test never calls StartRequest itself, so Start has to set off the list fetch as well as
    // the version query; without the list the query would have no host to reach.
    m_window->Start();
    ASSERT_TRUE(PumpUntil([&] { return m_window->IsVersionHandled(); })) << "answered without the clock moving";
    ASSERT_EQ(m_host.questions.size(), 1u);
    EXPECT_FALSE(m_host.questions[0].forced);
}

TEST_F(DomainUpdate, TheListsServerPairsRenameTheHostsTheTradeChannelConnectsTo)
{
    // The two pairs lead to different addresses, so a trade host renamed by the market pair, or
    // the reverse, would show.
    m_services->Version().SetDomainList(R"({"LoopDomainCount":0,"listDomain":["localhost"],)"
                                        R"("TDomainRP":"trade.old,127.0.0.1","MDomainRP":"quote.old,127.0.0.2"})");
    DomainServiceSettings domain;
    domain.listUrl = Base() + "/domain/list";
    Open(domain);
    // Before the first run there is no pair, so the ones found below can only have come from the
    // list.
    EXPECT_FALSE(m_domain->TradePair());
    m_domain->StartRequest(m_window->GetSafeHwnd());
    ASSERT_TRUE(PumpUntil(
        [&] { return m_domain->State() != DomainRunState::Running && m_domain->State() != DomainRunState::Idle; }));
    ASSERT_TRUE(m_domain->TradePair());
    EXPECT_EQ(m_domain->TradePair()->second, CString(L"127.0.0.1"));
    ASSERT_TRUE(m_domain->MarketPair());
    EXPECT_EQ(m_domain->MarketPair()->first, CString(L"quote.old"));

    CConfig* config = CConfig::GetInstance();
    // The configuration is a single object that outlives this test. The links are saved and put
    // back, since otherwise later tests would hold a pointer to a domain service that no longer
    // exists.
    const foundation::ConfigLinks saved = config->GetLinks();
    foundation::ConfigLinks links = saved;
    // Only a plain pointer is lent here; the fixture keeps ownership.
    links.domainService = m_domain.get();
    config->SetLinks(links);
    EXPECT_EQ(foundation::ConfiguredTradeHost(L"trade.old"), CString(L"127.0.0.1"));
    EXPECT_EQ(foundation::ConfiguredTradeHost(L"quote.old"), CString(L"quote.old")) << "the market pair is apart";
    EXPECT_EQ(m_domain->RewriteMarketHost(L"quote.old"), CString(L"127.0.0.2"));
    // The checks in between are EXPECTs, which carry on after a failure, so this line is reached
    // even when one of them fails.
    config->SetLinks(saved);
    EXPECT_EQ(foundation::ConfiguredTradeHost(L"trade.old"), CString(L"trade.old")) << "no domain service";
}

TEST(DomainServiceRewrite, ConfiguredDomainsAndTheListsDomainRewriteAddresses)
{
    DomainServiceSettings settings;
    settings.sourceDomain = L"pxr9.example";
    settings.selectedDomain = L"  "; // blank: nothing selected yet
    settings.source1 = L"img.pxr9.example";
    settings.destination1 = L"cdn.example";
    DomainService domain(settings);
    // Spaces count as no selection, so the address comes back unchanged instead of getting a blank
    // host.
    EXPECT_EQ(domain.RewriteUrl(L"https://pxr9.example/a"), CString(L"https://pxr9.example/a"));
    // The configured pair of source1 and destination1 applies on its own, without any domain being
    // selected.
    EXPECT_EQ(domain.RewriteUrl(L"https://img.pxr9.example/b"), CString(L"https://cdn.example/b"));

    settings.selectedDomain = L"mirror.example";
    DomainService selected(settings);
    // Every occurrence of the source domain is replaced, the one in the query string included, not
    // just the host.
    EXPECT_EQ(selected.RewriteUrl(L"https://pxr9.example/a?x=pxr9.example"),
              CString(L"https://mirror.example/a?x=mirror.example"));
    // The company number is the only part that varies after the host; the path and the platform
    // key are fixed.
    EXPECT_EQ(VersionQueryUrl(L"https://mirror.example", L"1"),
              "https://mirror.example/queryVersion?plat_type_key=pxtc2&company_id=1");
}

} // namespace
} // namespace pxr9::login
