// The open-API client: the status table and its predicates, the replies that keep or reset the
// status, checks against the broker over verified TLS (a forged signature is refused there), and the
// run-log line of a check.

#include "web/OpenApiClient.h"
#include "web/RequestSign.h"

#include "foundation/WebCall.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/RunLogCapture.h"
#include "sim/lib/WebServices.h"
#include "web/tests/TrustedWebServices.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

// A due reminder is not simply the union of the two pending predicates: kNewProposalLessThreeDay
// is pending within the three days and yet not due, whereas kNewProposal is both pending and due.
TEST(OpenApiStatus, PredicatesFollowTheStatusTable)
{
    struct Case
    {
        int status;
        bool pending, inThreeDays, due;
    };
    const Case cases[] = {
        {kNoCommit, true, false, true},
        {kNewProposal, true, false, true},
        {kFailProposal, true, false, true},
        {kSuccessProposal, false, false, false},
        {kNoCommitLessThreeDay, false, true, true},
        {kNewProposalLessThreeDay, false, true, false},
        {kFailProposalLessThreeDay, false, true, true},
        {kOpenApiUnknown, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBindBankPending(c.status), c.pending) << c.status;
        EXPECT_EQ(IsBindBankPendingInThreeDays(c.status), c.inThreeDays) << c.status;
        EXPECT_EQ(IsBindBankReminderDue(c.status), c.due) << c.status;
    }
}

// Two kinds of bad reply are kept apart. JSON without a usable status gives kOpenApiUnknown, which
// is a status of its own, while text that is not JSON gives no value. The match is case-sensitive,
// and a status counts only as a member of an object under "data".
TEST(OpenApiReply, MapsTheStatusTextExactly)
{
    EXPECT_EQ(ParseOpenApiReply(R"({"ret":200,"data":{"status":"FAIL_PROPOSAL"}})"), kFailProposal);
    EXPECT_EQ(ParseOpenApiReply(R"({"data":{"status":"fail_proposal"}})"), kOpenApiUnknown);
    EXPECT_EQ(ParseOpenApiReply(R"({"data":["NO_COMMIT"]})"), kOpenApiUnknown);
    EXPECT_EQ(ParseOpenApiReply(R"({"data":"NO_COMMIT"})"), kOpenApiUnknown);
    EXPECT_EQ(ParseOpenApiReply("<html>"), std::nullopt) << "not JSON keeps the remembered status";
    // The signature covers the bare values without separators, in the order company id, login,
    // platform, service, followed by the key: "0", "8", "PXR9", "open.isBindBank", "key". That is
    // not the order of the address, where the service comes first, so changing either order alone
    // breaks the match.
    EXPECT_EQ(OpenApiUrl("https://h/open", 0, "8", "key"),
              "https://h/open?service=open.isBindBank&company_id=0&login=8&platform=PXR9&sign=" +
                  RequestSign("08PXR9open.isBindBankkey"));
}

// A refused check still posts its message, carrying kOpenApiUnknown, so the window hears of every
// case in the table and the wait below does not have to run out.
TEST(OpenApiEndToEnd, ReportsTheBrokersBindingStateAndRefusesAForgedSignature)
{
    testing::TrustedWebServices web("pxr9-openapi", "tst123");
    ASSERT_TRUE(web.Started()) << web.Error();
    const std::string base = web.Base() + "/open";

    login::testing::RecordingWindow window;
    COpenApiInterface client;
    struct Case
    {
        const char* login;
        const char* key;
        int status;
    };
    // Account 80001 appears twice with only the key changed, so the unknown status in the third
    // row can come only from the signature. The last row has the right key but no login.
    const Case cases[] = {
        {"90001", "tst123", kSuccessProposal},
        {"80001", "tst123", kNewProposalLessThreeDay},
        {"80001", "forged", kOpenApiUnknown},
        {"", "tst123", kOpenApiUnknown},
    };
    for (const Case& c : cases) {
        client.StartCheck(base, 1, c.login, c.key, window.Handle(), std::chrono::milliseconds(2000));
        // Waiting here before the next check starts ties each posted status to its own request.
        const auto posted = window.WaitForMessage(WM_OPENAPI_RESULT);
        ASSERT_TRUE(posted) << c.login;
        EXPECT_EQ(static_cast<int>(posted->first), c.status) << c.login << " " << c.key;
    }
}

// A check writes one run-log line with its address and the open API's whole reply; the signature,
// from which the signing key could be searched out beside the values it signs, is "******".
TEST(OpenApiRunLog, NamesTheAddressAndTheReplyWithTheSignatureHidden)
{
    testing::TrustedWebServices web("pxr9-openapi-log", "tst123");
    ASSERT_TRUE(web.Started()) << web.Error();
    const std::string base = web.Base() + "/open";
    const std::string url = OpenApiUrl(base, 1, "90001", "tst123");
    // The same address is fetched directly first, which gives the exact reply body that the logged
    // line must end with.
    const foundation::WebCallResult direct = foundation::WebCall(url);
    ASSERT_TRUE(direct.Ok());
    const foundation::testing::RunLogCapture log(3);

    login::testing::RecordingWindow window;
    COpenApiInterface client;
    client.StartCheck(base, 1, "90001", "tst123", window.Handle(), std::chrono::milliseconds(5000));
    ASSERT_TRUE(window.WaitForMessage(WM_OPENAPI_RESULT));
    const std::vector<std::string> lines = log.Lines("Thread_CheckOpenApi ");
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected = "Thread_CheckOpenApi sUrl=" + base +
                                 "?service=open.isBindBank&company_id=1&login=90001&platform=PXR9&sign=******, "
                                 "nRet=0, sRet=" +
                                 direct.body;
    // Only the end of the line is compared, so whatever the log puts before the text does not
    // matter here.
    EXPECT_TRUE(lines[0].ends_with(expected)) << lines[0];
    // The signature is computed anew from the signed values, company "1" and login "90001" running
    // together as "190001". It is then searched for in all captured lines, not just in the line of
    // the check.
    const std::string sign = RequestSign("190001PXR9open.isBindBanktst123");
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(sign), std::string::npos) << line;
        EXPECT_EQ(line.find("tst123"), std::string::npos) << line;
    }
}

// The order of a login matters: the check is started, its message awaited, the status handed to
// StoreResult, and only then can TakeFrameReminder answer true. Taking the reminder uses it up
// until another login's result is stored.
TEST(OpenApiReminder, TheFrameRemindsOncePerLoginAndOnlyAYoungAccountWithoutABinding)
{
    sim::WebAccountOptions accounts;
    // These two accounts get their status from the test; 90001 is not listed and keeps the one the
    // web services give it.
    accounts.bindBankStatus = {{"80001", "NO_COMMIT_LESS_THREE_DAY"}, {"80002", "FAIL_PROPOSAL_LESS_THREE_DAY"}};
    testing::TrustedWebServices web("pxr9-openapi-reminder", "tst123", accounts);
    ASSERT_TRUE(web.Started()) << web.Error();

    login::testing::RecordingWindow window;
    COpenApiInterface client;
    // A login's check, its result kept as the login window keeps it.
    const auto logIn = [&](const std::string& login) {
        OpenApiRequest request;
        request.baseUrl = web.Base() + "/open";
        request.companyId = 1;
        request.login = login;
        request.signKey = "tst123";
        request.window = window.Handle();
        request.timeout = std::chrono::milliseconds(5000);
        client.StartCheckThread(request);
        // From the second case on, an earlier login's result is already stored, and even then a
        // newly started check must not bring up a reminder.
        EXPECT_FALSE(client.TakeFrameReminder()) << "no reminder before the result";
        const auto posted = window.WaitForMessage(WM_OPENAPI_RESULT);
        EXPECT_TRUE(posted) << login;
        if (posted)
            client.StoreResult(static_cast<int>(posted->first));
    };
    struct Case
    {
        const char* login;
        bool reminded;
    };
    // The last row repeats the first account after its reminder was used up, which shows that the
    // limit counts per login and not per account.
    const Case cases[] = {
        {"80001", true},  // NO_COMMIT_LESS_THREE_DAY
        {"80002", false}, // FAIL_PROPOSAL_LESS_THREE_DAY: the order dialogs remind, not the frame
        {"90001", false}, // SUCCESS_PROPOSAL
        {"80001", true},  // a new login reminds again
    };
    for (const Case& c : cases) {
        logIn(c.login);
        EXPECT_TRUE(client.HasResult());
        EXPECT_EQ(client.TakeFrameReminder(), c.reminded) << c.login;
        // The second call asks again without a new result, so it must answer false whatever the
        // first one said.
        EXPECT_FALSE(client.TakeFrameReminder()) << c.login << ": reminded twice in one login";
    }
}

} // namespace
} // namespace pxr9::web
