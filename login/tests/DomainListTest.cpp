// The domain service's list and rewriting, and a run against the broker over verified TLS: the
// fetched list is used (the default one only when it does not parse), a probe is taken once its
// transfer completes, whatever status it answers, and URLs follow the selected domain.

#include "login/DomainList.h"

#include "foundation/HttpTrust.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

namespace pxr9::login {
namespace {

TEST(DomainList, ReadsTheListAndItsPairs)
{
    // Of the four array entries only the two non-empty strings are kept, in their order: the empty
    // text and the number 7 are dropped without making the whole list fail.
    const std::optional<DomainListContent> content =
        ParseDomainList(R"({"LoopDomainCount":0,"listDomain":["a.example","",7,"b.example"],"TDomainRP":"t.old,t.new",)"
                        R"("update":{"version":"2.0.0","cpID":"1","url":"https://u/p.zip"}})");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->loopCount, 0);
    EXPECT_EQ(content->domains, (std::vector<std::string>{"a.example", "b.example"}));
    // The pair is kept as one raw text at this stage; cutting it in two is left to SplitPair,
    // tested below.
    EXPECT_EQ(content->tradePair, "t.old,t.new");
    ASSERT_TRUE(content->update);
    EXPECT_EQ(content->update->version, CString(L"2.0.0"));
    EXPECT_FALSE(ParseDomainList("<html>"));
    // Valid JSON is not enough: the top level has to be an object, so an array gives no content.
    EXPECT_FALSE(ParseDomainList("[1,2]"));
    // Nesting this deep could exhaust the stack of a parser that recurses without a limit; it has
    // to come back as a plain parse failure.
    EXPECT_FALSE(ParseDomainList(std::string(100000, '[')));
}

TEST(DomainList, PairsSplitAtTheFirstCommaAndNeedBothParts)
{
    // Only the first comma separates, so the text gives "a.com" and "b.com,c.com"; the second
    // comma stays in the second part.
    const auto pair = SplitPair(L"a.com,b.com,c.com");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, CString(L"a.com"));
    EXPECT_EQ(pair->second, CString(L"b.com,c.com"));
    // In turn: no first part, no second part, no comma at all, and an empty text. None of them may
    // yield a half-filled pair.
    for (const wchar_t* text : {L",b.com", L"a.com,", L"a.com", L""})
        EXPECT_FALSE(SplitPair(text)) << CString(text).ToUtf8();
}

// Without a list address nothing is fetched and no run is used up, so the periodic runs go on.
TEST(DomainList, RunsWithoutAListAddressKeepThePeriodicRunsGoing)
{
    // The default list carries a loop count of 0, which would end the runs if it were taken up.
    // With an empty address it is not, so ShouldRun stays true through all three runs.
    DomainSelection selection("", R"({"LoopDomainCount":0,"listDomain":["default.invalid"]})", L"web.example.com");
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(selection.Run(std::chrono::milliseconds(100)), DomainRunState::NoListUrl) << run;
        EXPECT_TRUE(selection.ShouldRun()) << run;
    }
}

// Each test gets its own web services and builds its own DomainSelection against them. The trusted
// CA file is set through a free function, outside the fixture, so TearDown has to reset it or the
// next test would start with the CA of a folder that is gone.
class DomainRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, which
        // therefore must not rely on the services having started.
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
        // Host and port without a scheme, the form in which the list names its domains.
        m_reachable = "localhost:" + std::to_string(m_services->Port());
    }
    void TearDown() override { foundation::SetHttpCaFile({}); }

    [[nodiscard]] std::string ListUrl() const
    {
        return "https://localhost:" + std::to_string(m_services->Port()) + "/domain/list";
    }

    // Declared before the services so that it is destroyed after them: the folder has to outlast
    // the services that work in it.
    core::testing::TemporaryFolder m_data{"pxr9-domain"};
    std::unique_ptr<sim::WebServices> m_services;
    std::string m_reachable;
};

TEST_F(DomainRun, TakesTheFirstDomainThatAnswersAndRewritesUrls)
{
    // Names under .invalid never resolve, so the run has to pass over the first entry to reach the
    // second one.
    m_services->Version().SetDomainList(R"({"LoopDomainCount":0,"listDomain":["pxr9-nowhere.invalid",")" + m_reachable +
                                        R"("],"TDomainRP":"trade.old,trade.new"})");
    DomainSelection selection(ListUrl(), R"({"listDomain":["default.invalid"]})", L"web.example.com");
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::Answered);
    EXPECT_EQ(selection.SelectedDomain(), CString(m_reachable.c_str()));
    // The selected domain brings its port along: web.example.com is replaced by localhost and the
    // broker's port, while scheme and path stay.
    EXPECT_EQ(selection.RewriteUrl(L"https://web.example.com/page"),
              CString(("https://" + m_reachable + "/page").c_str()));
    EXPECT_EQ(selection.RewriteTradeHost(L"trade.old"), CString(L"trade.new"));
    EXPECT_FALSE(selection.ShouldRun()) << "a loop count of 0 ends the runs";
}

TEST_F(DomainRun, AProbeThatConnectsIsTakenWhateverStatusItAnswers)
{
    // The first entry does not answer at all; the second answers its page with a server error.
    m_services->Version().SetDomainList(R"({"listDomain":["pxr9-nowhere.invalid",")" + m_reachable + R"("]})");
    // An HTTP error is still a completed transfer, so Answered says that the host was reached, not
    // that its page was good.
    m_services->Server().SetFault("/", sim::WebFault::ServerError);
    DomainSelection selection(ListUrl(), "", L"web.example.com");
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::Answered);
    EXPECT_EQ(selection.SelectedDomain(), CString(m_reachable.c_str()));
}

TEST_F(DomainRun, WithoutAnyAnsweringEntryTheFirstStaysSelected)
{
    m_services->Version().SetDomainList(R"({"listDomain":["pxr9-nowhere.invalid","pxr9-nothere.invalid"]})");
    DomainSelection selection(ListUrl(), "", L"web.example.com");
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::NoneAnswered);
    // The first entry stays in use although its probe failed, so there is still a domain to
    // rewrite addresses to.
    EXPECT_EQ(selection.SelectedDomain(), CString(L"pxr9-nowhere.invalid"));
}

// A list that names no host still brings its host pairs, its loop count and its update entry; the
// domain in use stays.
TEST_F(DomainRun, AListWithoutHostsKeepsItsOtherEntries)
{
    m_services->Version().SetDomainList(
        R"({"LoopDomainCount":0,"listDomain":[],"TDomainRP":"trade.old,trade.new","MDomainRP":"market.old,)"
        R"(market.new","UDomainRP":"update.old,update.new","update":{"version":"9.9.9","cpID":"1",)"
        R"("url":"https://update.example.com/p.zip"}})");
    DomainSelection selection(ListUrl(), R"({"listDomain":["default.invalid"]})", L"web.example.com");
    // Set before the run so that the checks can tell the sources apart: web.configured.com must
    // survive, and neither the default list nor the source domain may replace it.
    selection.UseConfiguredDomains(L"web.configured.com", L"", L"");
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::ListEmpty);
    EXPECT_EQ(selection.SelectedDomain(), CString(L"web.configured.com"));
    // The pair names bare hosts, yet an address with a port matches too and keeps that port.
    EXPECT_EQ(selection.RewriteTradeHost(L"trade.old:443"), CString(L"trade.new:443"));
    EXPECT_EQ(selection.RewriteMarketHost(L"market.old:443"), CString(L"market.new:443"));
    EXPECT_EQ(selection.RewriteUpdateUrl(L"https://update.old/v"), CString(L"https://update.new/v"));
    EXPECT_TRUE(selection.TakeUpdatePairArrival()) << "the version query starts again with its pair";
    ASSERT_TRUE(selection.UpdateEntry());
    EXPECT_EQ(selection.UpdateEntry()->version, CString(L"9.9.9"));
    EXPECT_FALSE(selection.ShouldRun()) << "a loop count of 0 ends the runs";
}

TEST_F(DomainRun, TheDefaultListServesOnlyWhenTheFetchedOneDoesNotParse)
{
    m_services->Server().SetFault("/domain/list", sim::WebFault::NotJson);
    // The reachable host stands only in the default list, so Answered proves that the default list
    // was used.
    DomainSelection selection(ListUrl(), R"({"listDomain":[")" + m_reachable + R"("]})", L"web.example.com");
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::Answered);
    // A server error is a failed fetch, not a list that does not parse, so the run ends in
    // ListFailed although the default list names a host that would answer.
    m_services->Server().SetFault("/domain/list", sim::WebFault::ServerError);
    EXPECT_EQ(selection.Run(std::chrono::milliseconds(2000)), DomainRunState::ListFailed);
    EXPECT_EQ(DomainSelection("", "", L"").Run(std::chrono::milliseconds(100)), DomainRunState::NoListUrl);
}

} // namespace
} // namespace pxr9::login
