// The portfolio sync: the document, the read reply's company filter and carried-over members, and a
// round trip through the broker's portfolio store over verified TLS with a login-API session id.

#include "web/SelectInfoSync.h"

#include "testsupport/RecordingWindow.h"
#include "testsupport/RunLogCapture.h"
#include "sim/lib/WebServices.h"
#include "web/tests/TrustedWebServices.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

// A product with every optional member set, so a test can tell members that are written from those
// left out. The company is not part of it: the document's writer takes that as its own argument.
PortfolioProduct Known(std::uint32_t id)
{
    return {id, PortfolioProduct::Names{"黃金", "Gold", "黄金", 3}, 2, 10};
}

TEST(PortfolioDocument, WritesEachProductOnceInOrderWithTheKnownMembers)
{
    // No products still gives a whole document with an empty array.
    EXPECT_EQ(BuildPortfolioDocument({}, 1), R"({"productlist":[]})");
    // The second 7 is dropped and the first keeps its place. Product 9 has no optional members, so
    // only its id and the company, 2, are written. oilName repeats the English name.
    EXPECT_EQ(BuildPortfolioDocument({Known(7), {9, std::nullopt, std::nullopt, std::nullopt}, Known(7)}, 2),
              R"({"productlist":[{"proId":7,"companyId":2,"bigName":"黃金","enName":"Gold","oilName":"Gold",)"
              R"("gbName":"黄金","zoneId":3,"precise":2,"ushPips":10},{"proId":9,"companyId":2}]})");
}

TEST(PortfolioReadReply, KeepsProductsSharingACompanyBitAndCarriesMissingMembers)
{
    // The second entry has only an id, so it takes the company 6 and the precision 3 of the first.
    const char* reply = R"({"code":"success","data":{"productlist":[)"
                        R"({"proId":1,"companyId":6,"precise":3,"zoneId":258},)"
                        R"({"proId":2},)"
                        R"({"proId":3,"companyId":8,"precise":5}]}})";
    // An entry is kept when its companyId and the asked company share a bit: 6 & 2 is 2, so
    // products 1 and 2 stay, while 8 & 2 is 0 and product 3 goes.
    const auto forTwo = ParseGetReply(reply, 2);
    ASSERT_TRUE(forTwo);
    ASSERT_EQ(forTwo->size(), 2u);
    // 258 is 0x102, which leaves 2 in the low byte.
    EXPECT_EQ((*forTwo)[0].zoneId, 2) << "the low 8 bits";
    EXPECT_EQ((*forTwo)[1].proId, 2u);
    EXPECT_EQ((*forTwo)[1].precise, 3) << "carried from the entry before";
    // No entry before it had a name to carry, so the member is empty and the entry still counts.
    EXPECT_TRUE((*forTwo)[1].gbName.empty());
    // A list that the filter empties is still a list of size 0, not a failed read.
    EXPECT_EQ(ParseGetReply(reply, 1)->size(), 0u) << "6 & 1 and 8 & 1 share no bit";
    EXPECT_EQ(ParseGetReply(reply, 8)->size(), 1u);
    // Unlike the filtered case above, a productlist that arrives empty counts as no list, just
    // like a failure code, data of the wrong type or a page that is not JSON.
    for (const char* failed : {R"({"code":"fail"})", R"({"code":"success","data":{"productlist":[]}})",
                               R"({"code":"success","data":[]})", "<html>"})
        EXPECT_FALSE(ParseGetReply(failed, 2)) << failed;
    EXPECT_TRUE(ParsePutReply(R"({"code":"success"})"));
    EXPECT_FALSE(ParsePutReply(R"({"code":"fail"})"));
}

TEST(PortfolioEndToEnd, WritesAndReadsBackThroughTheBroker)
{
    // Declared first so that it is destroyed last: the server and the trust in its CA outlast the
    // sync and the window.
    testing::TrustedWebServices web("pxr9-portfolio");
    ASSERT_TRUE(web.Started()) << web.Error();
    sim::WebServices& services = web.Services();

    login::testing::RecordingWindow window;
    CSelectInfoSync sync(web.Base(), 1, std::chrono::milliseconds(2000));
    sync.PutSelectInfo({Known(11)}, "sid-never-issued", window.Handle());
    // The outcome comes back as a window message whose second value is 1 for a stored document and
    // 0 for a refused one.
    const auto refused = window.WaitForMessage(WM_PORTFOLIO_SAVED);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->second, 0) << "a session the login API did not issue";

    // The session is issued straight from the services' own store, without a login request, and
    // runs for 60 seconds from now.
    const std::string sid = services.Sessions().Issue("90001", sim::WebClockMs(), sim::WebClockMs() + 60'000);
    sync.PutSelectInfo({Known(11), Known(12)}, sid, window.Handle());
    const auto saved = window.WaitForMessage(WM_PORTFOLIO_SAVED);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->second, 1) << "the store answered success";
    // The read starts only after the write has reported success, so it must find both products.
    sync.GetSelectInfo(sid, window.Handle());
    const auto products = window.WaitFor<std::vector<SelectProductItem>>(WM_PORTFOLIO_LOADED);
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 2u);
    EXPECT_EQ((*products)[1].proId, 12u);
    EXPECT_EQ((*products)[1].ushPips, 10u);

    // The session is still good and the store still holds two products, so only the server error
    // can be the reason that no list comes.
    services.Server().SetFault("/collections/findOne", sim::WebFault::ServerError);
    sync.GetSelectInfo(sid, window.Handle());
    EXPECT_FALSE(window.WaitFor<std::vector<SelectProductItem>>(WM_PORTFOLIO_LOADED));
}

// Each request's log line names its address and the reply, with the session id, which opens the
// trader's portfolio store, hidden.
TEST(PortfolioRunLog, NamesTheAddressAndTheReplyWithTheSessionHidden)
{
    testing::TrustedWebServices web("pxr9-portfolio-log");
    ASSERT_TRUE(web.Started()) << web.Error();
    const std::string base = web.Base();
    const std::string sid = web.Services().Sessions().Issue("90001", sim::WebClockMs(), sim::WebClockMs() + 60'000);
    // The capture starts before the first request, so the lines of both the write and the read
    // fall into it.
    const foundation::testing::RunLogCapture log(3);

    login::testing::RecordingWindow window;
    CSelectInfoSync sync(base, 1, std::chrono::milliseconds(5000));
    sync.PutSelectInfo({Known(11)}, sid, window.Handle());
    ASSERT_TRUE(window.WaitForMessage(WM_PORTFOLIO_SAVED));
    sync.GetSelectInfo(sid, window.Handle());
    ASSERT_TRUE(window.WaitFor<std::vector<SelectProductItem>>(WM_PORTFOLIO_LOADED));

    // One request leaves one line, so a second line for the same write would fail here.
    const std::vector<std::string> put = log.Lines("Thread_PutSelectInfo ");
    ASSERT_EQ(put.size(), 1u);
    // The expected text runs from the address through the hidden session id to the reply's opening
    // brace, so a change in the parameters or their order shows up too.
    EXPECT_NE(put[0].find("Thread_PutSelectInfo sUrl=" + base +
                          "/collections/update?_collection=portfolio&_sid=******, nRet=0, sRet={"),
              std::string::npos)
        << put[0];
    EXPECT_NE(put[0].find("success"), std::string::npos) << "the reply is not logged: " << put[0];
    const std::vector<std::string> get = log.Lines("GetSelectInfo ");
    ASSERT_EQ(get.size(), 1u);
    EXPECT_NE(get[0].find("GetSelectInfo sUrl=" + base +
                          "/collections/findOne?_collection=portfolio&_sid=******, nRet=0, sRet={"),
              std::string::npos)
        << get[0];
    // Product 11 was written just above, so finding it in the line shows that the reply's body is
    // logged and not only its result.
    EXPECT_NE(get[0].find("\"proId\":11"), std::string::npos) << "the reply is not logged: " << get[0];
    // This goes through every captured line, not just the two checked above, since the id must not
    // slip out in another message either.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(sid), std::string::npos) << line;
}

} // namespace
} // namespace pxr9::web
