// The command dispatch: the drain loop and the handlers of the command table, and the routing of
// simple responses to the waiting windows.

#include "DispatchTestSupport.h"

#include "foundation/RunLog.h"
#include "marketdata/ServerClock.h"
#include "outside/qkconnect/CommandCodes.h"
#include "trading/GroupType.h"
#include "trading/TradeMessages.h"

namespace pxr9::trading::testing {
namespace {

// A command whose content is not the form its code names.
class MisshapenCommand final : public pxr9::CCommand
{
public:
    explicit MisshapenCommand(std::uint16_t code) : CCommand(code) {}

private:
    // Reports success without reading anything, so the handler cannot count on a decoding error
    // and has to notice the wrong form itself.
    bool DecodeContent(qkconnect::PayloadReader&) override { return true; }
};

class CommandDispatch : public DispatchFixture
{
protected:
    // A test that reads Log() calls this before it feeds commands. The file is created empty
    // first, so it holds just that test's lines.
    void EnableLog()
    {
        sandbox.Write("log/run.txt", "");
        OpenRunLog(L"run.txt");
        SetRunLogLevel(5);
    }
    [[nodiscard]] std::string Log() const { return sandbox.Read("log/run.txt"); }
};

TEST_F(CommandDispatch, OneMessageDrainsEveryQueuedCommandInOrder)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    // The ids are not in numerical order, so the notices 3, 1, 2 prove that the queue order is
    // kept and nothing was sorted on the way.
    for (std::uint32_t id : {3u, 1u, 2u})
        store.PushCommand(MakeCommand(CMD_TRADETIME_ADD, MakeTradeTime(id, 1, 1, 0, 60)));
    EXPECT_EQ(dispatcher.OnPXR9Cmd(), 0);
    EXPECT_EQ(store.PopCommand(), nullptr);
    EXPECT_EQ(dispatcher.OnPXR9Cmd(), 0); // nothing left: returns at once
    Pump();
    EXPECT_EQ(window.Notices(TDN_TRADETIME_ADD), (std::vector<LPARAM>{3, 1, 2}));
    EXPECT_EQ(store.TradeTimes().GetList().size(), 3u);
}

// The windows hear of both symbols, but only the one of the account's own group gets a product. A
// window that receives TDN_SYMBOL_ADD therefore can't assume that the store has a product for the
// symbol.
TEST_F(CommandDispatch, SymbolOfAnotherGroupIsNotifiedButNotAdded)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    Feed(MakeCommand(CMD_SYMBOL_ADD, MakeSymbol(21, L"EURUSD", L"EUR", kGroup + 1)));
    Feed(MakeCommand(CMD_SYMBOL_ADD, MakeSymbol(22, L"XAUUSD", L"XAU", kGroup)));
    Pump();
    EXPECT_EQ(window.Notices(TDN_SYMBOL_ADD), (std::vector<LPARAM>{21, 22}));
    EXPECT_FALSE(store.GetProduct("EUR"));
    EXPECT_TRUE(store.GetProduct("XAU"));
}

// The zero is stored as the last server time, yet neither the first time nor the trade clock
// follows it. m_nLastServerTime can be 0 while GetTradeServerTime() still gives a usable time.
TEST_F(CommandDispatch, ServerTimeZeroKeepsTheClockAndTheFirstTime)
{
    Feed(MakeCommand(CMD_SERVER_GET_TIME, qkconnect::ServerTimeRecord{1'700'000'000}));
    Feed(MakeCommand(CMD_SERVER_GET_TIME, qkconnect::ServerTimeRecord{0}));
    EXPECT_EQ(store.m_nLastServerTime, 0);
    EXPECT_EQ(store.m_nFirstServerTime, 1'700'000'000);
    EXPECT_EQ(GetTradeServerTime(), 1'700'000'000);
}

// Being disabled does not cut the handling short: the balance is stored and the windows are
// notified as for an enabled account. The exact list also fixes the order, the kick-out before the
// panel is reattached.
TEST_F(CommandDispatch, DisabledCurrentAccountIsKickedOutAndStillNotified)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    PXR9_ACCOUNT_INFO account;
    account.AccID = kAccount;
    account.Enable = 0;
    account.Balance = 10;
    Feed(MakeCommand(CMD_ACCOUNT_GET, account));
    Pump();
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"OnKickOut 2", "ReattachPanel"}));
    EXPECT_EQ(window.Notices(TDN_ACCOUNT_UPDATE).size(), 1u);
    EXPECT_EQ(store.GetAccount().Balance, 10);
}

// An account that is listed but not current gets its entry updated in place. One that is neither
// is ignored, so the list keeps its size of 1. No notice goes out for either, and the current
// account's balance stays 0.
TEST_F(CommandDispatch, UpdatesOfOtherAccountsTouchOnlyTheList)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    PXR9_ACCOUNT_INFO listed;
    listed.AccID = 6002;
    store.GetAccountList().push_back(listed);
    PXR9_ACCOUNT_INFO update;
    update.AccID = 6002;
    update.Balance = 99;
    Feed(MakeCommand(CMD_ACCOUNT_UPDATE, update));
    update.AccID = 7003; // neither current nor listed
    Feed(MakeCommand(CMD_ACCOUNT_UPDATE, update));
    Pump();
    EXPECT_EQ(store.GetAccountList().front().Balance, 99);
    EXPECT_EQ(store.GetAccountList().size(), 1u);
    EXPECT_EQ(store.GetAccount().Balance, 0);
    EXPECT_TRUE(window.Notices(TDN_ACCOUNT_UPDATE).empty());
}

// The same record is fed twice, first without a name and then with one. Both updates are
// announced, hence the two notices, and the name left at the end is that of the second.
TEST_F(CommandDispatch, GroupUpdateWithoutNameKeepsTheGroupButNotifies)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    PXR9_GROUP_INFO named(store.GetGroup());
    named.name.Set(L"retail-pm");
    store.SetGroup(named);
    PXR9_GROUP_INFO group;
    group.id = kGroup;
    group.currency.Set(L"CNY");
    Feed(MakeCommand(CMD_GROUP_UPDATE, group));
    group.name.Set(L"vip-pm");
    Feed(MakeCommand(CMD_GROUP_UPDATE, group));
    Pump();
    EXPECT_EQ(window.Notices(TDN_ACCOUNT_UPDATE).size(), 2u);
    EXPECT_EQ(CString(store.GetGroup().name.Get()), L"vip-pm");
}

// The type is read back through free functions, not through the store, so handling the group has
// to set it as well.
TEST_F(CommandDispatch, GroupGetSetsTheGroupType)
{
    PXR9_GROUP_INFO group;
    group.id = kGroup;
    group.name.Set(L"demo-fx");
    group.currency.Set(L"USD");
    Feed(MakeCommand(CMD_GROUP_GET, group));
    EXPECT_TRUE(IsGroupTypeKnown());
    EXPECT_EQ(GetGroupType(), 2);
}

TEST_F(CommandDispatch, CommandOfAnUnexpectedFormIsDroppedWhole)
{
    EnableLog();
    // The balance is a marker: a handler that used the misshapen content as an account would
    // overwrite it.
    store.GetAccount().Balance = 5;
    store.PushCommand(std::make_unique<MisshapenCommand>(CMD_ACCOUNT_GET));
    store.PushCommand(std::make_unique<MisshapenCommand>(0x7777)); // unknown code: deleted silently
    dispatcher.OnPXR9Cmd();
    EXPECT_EQ(store.GetAccount().Balance, 5);
    EXPECT_TRUE(peers.calls.empty());
    // A known code with the wrong content leaves a line in the log, with the code in hexadecimal;
    // an unknown code leaves none.
    EXPECT_NE(Log().find("command 0x1404 of an unexpected form, dropped."), std::string::npos);
    EXPECT_EQ(Log().find("0x7777"), std::string::npos);
}

TEST_F(CommandDispatch, HeartbeatStampsTheTradeChannel)
{
    // This command is built by encoding an empty envelope and decoding it again, since a heartbeat
    // needs no record of its own.
    Feed(DecodeOrFail(CMD_SERVER_HEARTBEAT, qkconnect::EncodePayload(qkconnect::CommandEnvelope{})));
    Pump();
    EXPECT_EQ(dialog.Count(WM_TRADE_RECEIVED), 1);
}

TEST_F(CommandDispatch, SettlementEmptiesTheDayGrids)
{
    Feed(MakeCommand(CMD_SERVER_NOTIFY_SETTLEMENT, qkconnect::SettlementNotice{1, 1, 1'700'000'000}));
    EXPECT_TRUE(peers.Has("ClearSettlementGrids"));
}

// Looking for the token alone would also pass if nothing had been logged. The masked text proves
// that the line was written and the token replaced in it.
TEST_F(CommandDispatch, LoginInfoNeverLogsTheToken)
{
    EnableLog();
    auto info = std::make_unique<PXR9_USERLOGININFO>();
    std::strcpy(info->szToken, "SECRET-TOKEN-123");
    info->account.SetID(kAccount);
    info->account.SetGroupID(9);
    Feed(MakeCommand(CMD_USER_LOGIN_INFO, *info));
    EXPECT_EQ(Log().find("SECRET-TOKEN-123"), std::string::npos);
    EXPECT_NE(Log().find("token=***"), std::string::npos);
    EXPECT_TRUE(peers.Has("StartAfterLogin 0 record"));
    // The group id of the login record is kept in the load state.
    EXPECT_EQ(dispatcher.LoadState().groupId, 9u);
}

// The comment is text from outside and must be passed as an argument, never as the format. In
// "100% done %s" both "% d" and "%s" are conversions that would read arguments nobody passed.
TEST_F(CommandDispatch, LogoutCommentIsLoggedVerbatim)
{
    EnableLog();
    qkconnect::UserLogoutRecord logout;
    logout.comment.Set(L"100% done %s");
    Feed(MakeCommand(CMD_USER_LOGOUT, logout));
    EXPECT_NE(Log().find("CMD_USER_LOGOUT , ret = 0, comment = 100% done %s."), std::string::npos);
}

// The command names the right account and an order that is in the book, yet the order stays and no
// window is told.
TEST_F(CommandDispatch, OrderDeleteLeavesPendingOrders)
{
    store.Book().AddOrUpdateOrder(MakeOrder(8, 2, 1));
    Feed(MakeCommand(CMD_ORDER_DELETE, qkconnect::OrderDeleteRecord{kAccount, 8}));
    EXPECT_TRUE(store.Book().GetOrder(8));
    EXPECT_TRUE(peers.calls.empty());
}

// The first page makes the dispatcher ask for the next one; the second is the last, so exactly one
// request is expected. Pages add to the store and do not replace each other, which leaves two
// levels.
TEST_F(CommandDispatch, MarginLevelPagesRequestTheNextPage)
{
    PXR9_SYMBOL_MARGIN_LEVEL level;
    level.uID = 1;
    level.symbolid = 3;
    Feed(MakeListCommand(CMD_SYMBOL_MARGIN_LEVEL_LIST, std::vector{level}, {0, 1, 2, 0}));
    level.uID = 2;
    Feed(MakeListCommand(CMD_SYMBOL_MARGIN_LEVEL_LIST, std::vector{level}, {1, 2, 2, 1}));
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"GetMarginLevelList 7 1"}));
    EXPECT_EQ(store.MarginLevels().GetCount(), 2u);
}

// A cancel carried out is answered by its cancel command and by a simple response, in whichever
// order the broker sends them: the cancel is the trader's own either way, its response reaches the
// trader, and the request is forgotten once both came.
TEST_F(CommandDispatch, ACancelsCommandAndResponseInEitherOrderBothFindTheTradersRequest)
{
    qkconnect::OrderCancelRecord cancel;
    cancel.orderid = 8;
    qkconnect::SimpleResponseRecord response;
    response.command = CMD_ORDER_CANCEL;
    response.id = 8;
    response.messageid = 300;
    // The number 300 ties the three parts together: the registered request, the cancel command and
    // the response's messageid.
    const auto feedCommand = [&] { Feed(MakeCommand(CMD_ORDER_CANCEL, cancel, 300)); };
    const auto feedResponse = [&] { Feed(MakeCommand(CMD_SIMPLE_RESPONSE, response)); };
    // The request has to outlive the first answer, whichever it is. If that one removed it, the
    // second could no longer be recognised as belonging to the trader. The request is registered
    // anew in each round because the round before used it up.
    for (const bool responseFirst : {false, true}) {
        peers.calls.clear();
        peers.statusText.Empty();
        store.AddRequest({300, kRequestCancelOrder});
        if (responseFirst)
            feedResponse();
        feedCommand();
        if (!responseFirst)
            feedResponse();
        EXPECT_TRUE(peers.Has("OnOrderCancelled 8 null 1")) << "response first: " << responseFirst;
        // Exactly one message is expected, so the two answers together must not report the cancel
        // twice.
        EXPECT_EQ(1, peers.Count("AddResponseMsg 0 8")) << "response first: " << responseFirst;
        EXPECT_EQ(peers.statusText, L"\u64A4\u5355\u6210\u529F");
        EXPECT_EQ(store.Requests().Find(300), std::nullopt) << "response first: " << responseFirst;
    }
}

// A cancel the broker refused (its command's code is not 0) is not announced as done: the order
// is not cancelled and no success is shown, while the refusal still reaches the trader through the
// response, and the request is forgotten once both answers came.
TEST_F(CommandDispatch, ARefusedCancelIsNeitherCarriedOutNorShownAsDone)
{
    qkconnect::OrderCancelRecord cancel;
    cancel.orderid = 8;
    cancel.code = qkconnect::kResultTradeDisabled;
    // The refusal carries the order's detail too, so the presence of a detail says nothing about
    // success; the code alone decides.
    cancel.hasdetail = 1;
    cancel.detail.id = 8;
    qkconnect::SimpleResponseRecord response;
    response.command = CMD_ORDER_CANCEL;
    response.id = 8;
    response.messageid = 300;
    response.result = qkconnect::kResultTradeDisabled;
    for (const bool responseFirst : {false, true}) {
        peers.calls.clear();
        // The text is a marker: it must still be there at the end, which shows that no status was
        // written over it.
        peers.statusText = L"before";
        store.AddRequest({300, kRequestCancelOrder});
        if (responseFirst)
            Feed(MakeCommand(CMD_SIMPLE_RESPONSE, response));
        Feed(MakeCommand(CMD_ORDER_CANCEL, cancel, 300));
        if (!responseFirst)
            Feed(MakeCommand(CMD_SIMPLE_RESPONSE, response));
        EXPECT_EQ(0, peers.Count("OnOrderCancelled")) << "response first: " << responseFirst;
        EXPECT_EQ(1, peers.Count("AddResponseMsg " + std::to_string(qkconnect::kResultTradeDisabled) + " 8"))
            << "response first: " << responseFirst;
        EXPECT_EQ(peers.statusText, L"before") << "response first: " << responseFirst;
        EXPECT_EQ(store.Requests().Find(300), std::nullopt) << "response first: " << responseFirst;
    }
}

// ---------------------------------------------------------------------------------------------
// Simple responses

class SimpleResponses : public DispatchFixture
{
protected:
    // number is matched with the registered requests, while id names the order the answer is
    // about. Tests that need no match leave id at 0, and those without a registered request pass 0
    // or an unknown number.
    void Respond(std::uint16_t answered, std::uint32_t number, int result, std::uint32_t id = 0)
    {
        qkconnect::SimpleResponseRecord response;
        response.command = answered;
        response.id = id;
        response.result = result;
        response.messageid = number;
        Feed(MakeCommand(CMD_SIMPLE_RESPONSE, response));
    }
};

// The second number of AddResponseMsg follows the kind of the request, not the answered command:
// CMD_ORDER_ADD gives 1, 2 or 7 here, and kRequestStopLevels gives 7 for both commands it is used
// with. The first number is the broker's result, passed on unchanged.
TEST_F(SimpleResponses, AnsweredRequestsReachTheirWindowAndAreForgotten)
{
    struct Case
    {
        std::uint16_t answered;
        TradeRequestKind kind;
        int result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {CMD_ORDER_ADD, kRequestMarketOrder, 0, {"AddResponseMsg 0 1"}}, // order dialog hidden
        {CMD_ORDER_ADD, kRequestFlashOrder, 4, {"AddResponseMsg 4 2", "ShowDealResult null 4"}},
        {CMD_ORDER_UPDATE, kRequestClosePosition, 0, {"AddResponseMsg 0 5"}},
        {CMD_ORDER_CANCEL, kRequestCancelOrder, 3, {"AddResponseMsg 3 8"}}, // refused: no command follows
        {CMD_ORDER_ADD, kRequestStopLevels, 9, {"AddResponseMsg 9 7"}},
        {CMD_POSITION_UPDATE, kRequestStopLevels, 0, {"AddResponseMsg 0 7", "OnSetSuccess null 0"}},
        {CMD_POSITION_UPDATE, kRequestMarketOrder, 0, {"AddResponseMsg 0 1"}},
    };
    std::uint32_t number = 1000;
    for (const Case& c : cases) {
        peers.calls.clear();
        // Each case gets a fresh number, so a request left over from one case could not answer for
        // the next.
        store.AddRequest({++number, c.kind});
        Respond(c.answered, number, c.result);
        EXPECT_EQ(peers.calls, c.calls) << number;
        EXPECT_EQ(store.Requests().Find(number), std::nullopt) << number;
    }
}

// Despite its name, OnPendOrderSuccess is also called for a failed result, here 3, so the dialog
// has to look at the number. The final 1 stands for a changed order; a new one has 0.
TEST_F(SimpleResponses, VisibleOrderDialogGetsItsAnswer)
{
    peers.orderDialogVisible = true;
    store.AddRequest({500, kRequestModifyOrder});
    Respond(CMD_ORDER_UPDATE, 500, 3);
    EXPECT_TRUE(peers.Has("OnPendOrderSuccess null 3 1"));
}

// Number 999 matches no request, but the flash window waits for order 77, which is the response's
// id, so it is answered by that route. The unrelated request 600 must remain registered.
TEST_F(SimpleResponses, UnknownNumbersChangeNothingButTheWindowsMayAnswer)
{
    store.AddRequest({600, kRequestMarketOrder});
    peers.flashWaiting = WaitingOrder{77, 0};
    Respond(CMD_ORDER_ADD, 999, 4, 77);
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"AddResponseMsg 4 2", "ShowDealResult null 4"}));
    EXPECT_EQ(store.Requests().GetCount(), 1u);
}

// With no registered request left, the waiting order itself tells what was asked: its type
// separates market from pending orders, and a third value other than 0 marks a change to an
// existing order. The three cases give message kinds 1, 3 and 4.
TEST_F(SimpleResponses, TheOrderDialogsUnregisteredAnswerFollowsTheKindOfItsOrder)
{
    struct Case
    {
        const char* name;
        WaitingOrder waiting;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"market order",
         WaitingOrder{80, 0, 0, qkconnect::kOrderMarket},
         {"AddResponseMsg 0 1", "OnMarketOrderSuccess null 0"}},
        {"new limit order",
         WaitingOrder{80, 0, 0, qkconnect::kOrderLimit},
         {"AddResponseMsg 0 3", "OnPendOrderSuccess null 0 0"}},
        {"changed stop order",
         WaitingOrder{80, 0, 80, qkconnect::kOrderStop},
         {"AddResponseMsg 0 4", "OnPendOrderSuccess null 0 1"}},
    };
    peers.orderDialogVisible = true;
    for (const Case& c : cases) {
        peers.calls.clear();
        peers.orderWaiting = c.waiting;
        Respond(CMD_ORDER_ADD, 999, 0, 80); // the order-add command already took the request
        EXPECT_EQ(peers.calls, c.calls) << c.name;
    }
}

// A result of 0 does nothing here. A failure goes to StartAfterLogin with its code and no record,
// for a list request as well as for the login itself, so the login does not wait for data that
// will not come.
TEST_F(SimpleResponses, FailedListAndLoginRequestsEndTheLogin)
{
    Respond(CMD_POSITION_LIST, 0, 0);
    Respond(CMD_USER_LOGIN2, 0, 0); // a successful login waits for its login info
    EXPECT_TRUE(peers.calls.empty());
    Respond(CMD_POSITION_LIST, 0, 3);
    Respond(CMD_USER_LOGIN, 0, 14);
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"StartAfterLogin 3 null", "StartAfterLogin 14 null"}));
    EXPECT_TRUE(dispatcher.LoadState().listRequestFailed);
}

// The order is found by the response's id, as the number is 0. A result of 0 leaves it in place;
// 16 removes it from both the window's list and the book.
TEST_F(SimpleResponses, DroppedOrderLeavesTheLists)
{
    store.Book().AddOrUpdateOrder(MakeOrder(31, 2, 1));
    Respond(CMD_ORDER_SYSTEM, 0, 0, 31);
    EXPECT_TRUE(store.Book().GetOrder(31));
    EXPECT_TRUE(peers.calls.empty());
    Respond(CMD_ORDER_SYSTEM, 0, 16, 31);
    EXPECT_TRUE(peers.Has("RemoveOrderList 31"));
    EXPECT_FALSE(store.Book().GetOrder(31));
}

} // namespace
} // namespace pxr9::trading::testing
