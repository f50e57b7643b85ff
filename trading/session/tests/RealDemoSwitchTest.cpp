// The real/demo switch's result handling: each web answer leads to the error shown, the next
// request, a login dialog, a page or the switch, and the waiting window follows the flow.

#include "testsupport/SessionTestSupport.h"

#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/RealDemoRecords.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::trading::session::testing {
namespace {

class RealDemoSwitchTest : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
        // Logged in with demo account 80001 (the popup's credentials, the store's account).
        Popup().SetAccount(L"80001");
        Popup().SetPassword(L"123456");
        CTradeData::GetInstance()->GetAccount().AccID = 80001;
        web.waiting = true; // an entry action showed it
    }

    // The record is taken by value and moved to the heap, and the posted message carries it to the
    // dialog. Settle then lets the dialog handle it, so the effects can be checked as soon as this
    // returns.
    template <typename Record>
    void Deliver(UINT message, WPARAM wParam, Record record)
    {
        core::PostPayload(Dialog().GetSafeHwnd(), message, wParam, std::make_unique<Record>(std::move(record)));
        Settle();
    }

    // The kind of switch travels in wParam, while the transfer's outcome and the reply text travel
    // in the record.
    void DeliverConfigCenter(UINT message, int kind, int outcome, const std::string& reply)
    {
        Deliver(message, static_cast<WPARAM>(kind), ConfigCenterResult{outcome, reply});
    }
};

TEST_F(RealDemoSwitchTest, ConfigCenterAnswersEndInTheirErrorOrTheBoundAccountQuery)
{
    struct Case
    {
        const char* name;
        int outcome;
        std::string reply;
        std::string shown;   // the message dialog's text, empty: none
        std::string queried; // the bound-account query, empty: none
    };
    // A phone leads to the query only with outcome 200; with 0 the raw reply is shown even though
    // it holds a phone. The query drops the leading 86, so 8613800000000 becomes 13800000000. The
    // demo number 80001 is the account in use, so no question comes up. 1500 nested brackets are
    // reported like text that is not JSON.
    const std::vector<Case> cases{
        {"not json", 200, "<html>", "ShowMessageDlg reply[<html>|NOT JSON FORMAT DATA]", ""},
        {"no phone, an error", 200, R"({"errors":[{"code":"1203","message":"locked"}]})",
         "ShowMessageDlg reply[locked|1203]", ""},
        {"no phone, no error", 200, "{}", "ShowMessageDlg " + LangText(9530).ToUtf8(), ""},
        {"a phone", 200, R"({"mobilePhone":"8613800000000","relatedCustomer":{"demoCustomerNumber":80001}})", "",
         "QueryBindAccount 13800000000 2"},
        {"a phone, transfer failed", 0, R"({"mobilePhone":"13800000000"})",
         "ShowMessageDlg {\"mobilePhone\":\"13800000000\"}", ""},
        {"nesting too deep", 200, std::string(1500, '[') + std::string(1500, ']'),
         "ShowMessageDlg reply[" + std::string(1500, '[') + std::string(1500, ']') + "|NOT JSON FORMAT DATA]", ""},
    };
    for (const Case& c : cases) {
        // The recorders add up over deliveries, so each case starts with empty ones and an open
        // waiting window.
        neighbours.calls.clear();
        logic.calls.clear();
        web.waiting = true;
        DeliverConfigCenter(WM_CONFIGCENTER_DEMO2REAL, kSwitchDemoToReal, c.outcome, c.reply);
        // Where a case expects no message, the bare call name is counted, so a message with any
        // text fails it.
        EXPECT_EQ(c.shown.empty() ? 0 : 1, neighbours.Count(c.shown.empty() ? "ShowMessageDlg" : c.shown)) << c.name;
        EXPECT_EQ(c.queried.empty() ? 0 : 1, logic.Count(c.queried.empty() ? "QueryBindAccount" : c.queried)) << c.name;
        // The waiting window stays only while the next request runs.
        EXPECT_EQ(!c.queried.empty(), web.waiting) << c.name;
    }
}

TEST_F(RealDemoSwitchTest, AnotherDemoAccountOfThePhoneSendsTheClientBackToAFreshLoginWhenConfirmed)
{
    // 80002 differs from the account in use, 80001, and that is what raises the question.
    const std::string reply = R"({"mobilePhone":"13800000000","relatedCustomer":{"demoCustomerNumber":80002}})";
    // The trader declines: there is neither a new login nor a query.
    neighbours.answer = 0;
    DeliverConfigCenter(WM_CONFIGCENTER_DEMO2REAL, kSwitchDemoToReal, 200, reply);
    EXPECT_EQ(1, neighbours.Count("AskMessageDlg " + LangText(13607).ToUtf8()));
    EXPECT_EQ(0, neighbours.Count("RequestReLogin"));
    EXPECT_EQ(0, logic.Count("QueryBindAccount"));

    neighbours.answer = 1;
    // The answer to a registration asks the same question. Once confirmed, the new login is
    // requested and automatic reconnection goes off.
    DeliverConfigCenter(WM_CONFIGCENTER_REGREAL, kSwitchRegisterReal, 200, reply);
    EXPECT_EQ(1, neighbours.Count("RequestReLogin"));
    EXPECT_FALSE(Dialog().Channels().IsAutoReconnect());
    // Switching real to demo never asks: the demo number only matters for a move to real.
    neighbours.calls.clear();
    DeliverConfigCenter(WM_CONFIGCENTER_REAL2DEMO, kSwitchRealToDemo, 200, reply);
    EXPECT_EQ(0, neighbours.Count("AskMessageDlg"));
    EXPECT_EQ(1, logic.Count("QueryBindAccount 13800000000 1"));
}

TEST_F(RealDemoSwitchTest, RealToDemoWithAPhoneOnRecordQueriesTheBoundAccountsDirectly)
{
    // Cleared because here the switch itself has to show the waiting window, not an earlier
    // action.
    web.waiting = false;
    // The stored phone also loses its leading 86 before the query.
    CTradeData::GetInstance()->GetUser().texts[3] = L"8613900000000";
    Dialog().RealDemo().SwitchRealToDemo();
    EXPECT_TRUE(web.waiting);
    EXPECT_EQ(1, logic.Count("QueryBindAccount 13900000000 1"));
    EXPECT_EQ(0, logic.Count("ConfigCenter"));

    // With no phone on record the switch has to ask the config center first. The account, 80001,
    // is part of the request's address.
    CTradeData::GetInstance()->GetUser().texts[3].Empty();
    Dialog().RealDemo().SwitchRealToDemo();
    EXPECT_EQ(1, logic.Count("ConfigCenter https://config.example/loginApi?user=80001&real 7702 1"));
}

TEST_F(RealDemoSwitchTest, AnUnmatchedPasswordIsConfirmedAndACancelledConfirmationEndsTheWait)
{
    // The number in the answer is used twice: as the account to confirm and inside the prompt's
    // text.
    BoundAccountResult result;
    result.status = 3;
    result.number = L"80002";
    result.match = 1;
    result.errorNumber = 4200; // a match flag alone does not skip the confirmation
    Deliver(WM_REAL2DEMO_RESULT, 0, result);
    CString message;
    message.Format(LangText(13631).GetString(), L"80002");
    EXPECT_EQ(1, logic.Count("ConfirmPassword 80001 80002 " + message.ToUtf8()));
    // An unfinished confirmation must leave neither the waiting window nor a pending switch
    // behind.
    EXPECT_FALSE(web.waiting);
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());
}

// Which account each confirmation binds and reports: the account whose password its prompt asks for
// (a password typed for the real account and sent as the demo account's was refused by the account
// centre, and the switch to the real account never went through).
TEST_F(RealDemoSwitchTest, EachConfirmationCarriesTheBindingOrderOfItsAnswer)
{
    struct Case
    {
        const char* name;
        UINT message;
        int status;
        bool bindReal;
        bool reportReal;
    };
    for (const Case& answer : {Case{"real to bound demo", WM_REAL2DEMO_RESULT, 3, false, false},
                               Case{"real to another demo", WM_REAL2DEMO_RESULT, 4, false, false},
                               Case{"demo to real", WM_DEMO2REAL_RESULT, 4, true, true}}) {
        SCOPED_TRACE(answer.name);
        // Both flags start as the opposite of what is expected, so a confirmation that never
        // comes, or comes without setting them, fails. For demo to real they start false and must
        // end true.
        logic.lastConfirmation = {!answer.bindReal, !answer.reportReal};
        BoundAccountResult result;
        result.status = answer.status;
        result.number = L"80002";
        // The number and the list name the same account, so one record serves both statuses.
        result.accounts.push_back({L"80002", 0});
        Deliver(answer.message, 0, result);
        EXPECT_EQ(logic.lastConfirmation.bindReal, answer.bindReal);
        EXPECT_EQ(logic.lastConfirmation.reportReal, answer.reportReal);
    }
}

TEST_F(RealDemoSwitchTest, FailedQueriesShowTheirErrorAndNullResultsOnlyEndTheWait)
{
    // The code and the message of a failed query are joined into one text, here code[E1|down].
    BoundAccountResult failed;
    failed.failed = 1;
    failed.errorCode = L"E1";
    failed.errorMessage = L"down";
    Deliver(WM_DEMO2REAL_RESULT, 0, failed);
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg code[E1|down]"));
    EXPECT_FALSE(web.waiting);

    // These messages are posted without a record. The handlers must cope with a null lParam, and
    // the wait must still end.
    for (const UINT message : {WM_CONFIGCENTER_DEMO2REAL, WM_REAL2DEMO_RESULT, WM_BINDACCOUNT_RESULT, WM_NEWDEMO_RESULT,
                               WM_BINDREAL_RESULT}) {
        web.waiting = true;
        ::PostMessage(Dialog().GetSafeHwnd(), message, 0, 0);
        Settle();
        EXPECT_FALSE(web.waiting) << message - WM_USER;
    }
    // The one message is that of the failed query above; the null results added none.
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg"));
}

TEST_F(RealDemoSwitchTest, ADemoWithoutARealAccountIsBoundFirstAndThenOfferedOnlyAWebPage)
{
    // The page address is written before the answers arrive, since the handling of the bind result
    // needs it.
    sandbox.Write("company/1/config/qkclt.ini",
                  "[CONFIGVALUE]\nlogin-companyid=1\n[PhoneAccount]\nAddInfoUrl=https://open.example/add\n");
    // Status 1 stands for no real account here. The demo account is bound first, and no page opens
    // until that result is in.
    BoundAccountResult noReal;
    noReal.status = 1;
    noReal.uuid = L"u-1";
    noReal.errorNumber = 4109; // never the page offer straight away
    noReal.agreed = 1;
    Deliver(WM_BINDACCOUNT_RESULT, 0, noReal);
    EXPECT_EQ(1, logic.Count("BindCustomer 80001 demo"));
    EXPECT_TRUE(web.opened.empty());

    // The phone and the uuid of the bind result become the query part of the page's address.
    BindResult bound;
    bound.phone = L"13800000000";
    bound.uuid = L"u-1";
    Deliver(WM_BINDDEMO_RESULT, 0, bound);
    ASSERT_EQ(1u, web.opened.size());
    EXPECT_EQ("https://open.example/add?phone=13800000000&uuid=u-1", web.opened.front());
    // The agreement came with the first answer and is remembered until the bind result, so the
    // trader is not asked again.
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlgEx")); // agreed before
    EXPECT_EQ(1, logic.Count("ClearPendingBind demo"));
    EXPECT_FALSE(Dialog().IsAccountSwitchPending());
}

TEST_F(RealDemoSwitchTest, TheRealAccountPageOpensOnlyWebAddresses)
{
    // A file address in the configuration leads to a message, and no page is opened.
    sandbox.Write("company/1/config/qkclt.ini",
                  "[CONFIGVALUE]\nlogin-companyid=1\n[PhoneAccount]\nAddInfoUrl=file:///etc/passwd\n");
    BoundAccountResult noReal;
    noReal.status = 1;
    noReal.number = L"13800000000";
    noReal.uuid = L"u-2";
    Deliver(WM_DEMO2REAL_RESULT, 0, noReal);
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlgEx " + LangText(13603).ToUtf8()));
    EXPECT_TRUE(web.opened.empty());
}

} // namespace
} // namespace pxr9::trading::session::testing
