// End-to-end: the trading module against pxr9-sim as a process, with the broker's faults driven
// through its control channel: late, lost and doubled answers, stalls, drops and kick-outs must
// leave the trade store equal to the broker's book and the user a way back in.

#include "testsupport/OutsideBroker.h"

#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"

namespace pxr9::trading::session::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;
using qkconnect::kOrderStop;

using FaultEndToEnd = OutsideBrokerFixture;

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The id of the position of a row the store holds, other than `except`.
std::uint32_t SomePositionId(std::uint32_t except = 0)
{
    for (const auto& [id, row] : CTradeData::GetInstance()->Book().GetPositionRows()) {
        const auto positionId = static_cast<std::uint32_t>(std::stoul(id.ToUtf8()));
        if (positionId != except)
            return positionId;
    }
    return 0;
}

TEST_F(FaultEndToEnd, ALatePositionClosedNoticeAfterTheReloadLeavesTheProductTotalsAlone)
{
    LoginAndLoadDataHub();
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(1));
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(2));
    const std::uint32_t closed = SomePositionId();

    // The close is carried out, its answer held past the close window's time-out.
    Control("answers hold");
    SendOrder({L"XAUUSD", 2, kOrderClose, 0.01, 0, closed}, kRequestClosePosition);
    Advance(61'000);
    RequestAllIndentList(); // what the close window does when its answer does not come
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "the reload never finished";
    ASSERT_TRUE(WaitForRows(1));

    // The held notices arrive on the new connection; an order after them shows they were handled.
    Control("answers release");
    SendOrder({L"EURUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_NEAR(0.01, TotalLots("XAUUSD", 1), 1e-9);
    EXPECT_NEAR(RowLots("XAUUSD", 1), TotalLots("XAUUSD", 1), 1e-9);
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << Lines(differences);
}

TEST_F(FaultEndToEnd, ANoticeBetweenTheLoginAnswerAndTheLoginInfoIsCountedOnce)
{
    LoginAndLoadDataHub();
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(1));
    SendOrder({L"XAUUSD", 1, kOrderStop, 0.01, 2010.00}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));

    // The reconnect's login waits at the stalled broker.
    Control("trade stall");
    RequestAllIndentList();
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) == kChannelConnected; }));
    ASSERT_TRUE(PumpUntil([&] { return Control("count held-request") == "ok 1"; }))
        << "the login did not reach the stalled broker";
    // The login is answered and, before the terminal can ask for its login info (nothing is
    // handled here in between), the price runs through the stop: the fill follows the answer.
    Control("clear");
    Control("quote XAUUSD 2010.00 2010.50");
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "the reload never finished";
    ASSERT_TRUE(WaitForRows(2));
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << Lines(differences);
    EXPECT_NEAR(0.02, TotalLots("XAUUSD", 1), 1e-9);
}

TEST_F(FaultEndToEnd, TheDelayedPositionRequestDiesWithTheChannelsThatStartedIt)
{
    LoginAndLoadDataHub(); // the login info armed the three-second position request
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(1));
    const std::string before = Control("count position-list");

    Control("trade stall");
    RequestAllIndentList();
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) == kChannelConnected; }));
    Advance(3'500); // a request left armed would go out now, on the new connection
    Control("clear");
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "the reload never finished";
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << Lines(differences);
    // The new login asked for the positions once; nothing else did.
    EXPECT_EQ("ok " + std::to_string(std::stoul(before.substr(3)) + 1), Control("count position-list"));
}

TEST_F(FaultEndToEnd, AfterAKickOutAReconnectWhoseLoginTimesOutOffersTheButtonAgain)
{
    LoginAndLoadDataHub();
    Control("kick 80001 3");
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().IsKickedOut(); }));
    ASSERT_TRUE(Dialog().IsReconnectButtonShown());

    Control("trade stall");
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_RECONNECT, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) == kChannelConnected; }));
    EXPECT_FALSE(Dialog().IsReconnectButtonShown());
    Advance(15'000); // the login time-out ends the only host's round
    ASSERT_EQ(kChannelIdle, Dialog().Channels().State(0));
    EXPECT_TRUE(Dialog().IsReconnectButtonShown()) << "logged out with no way back";
    EXPECT_EQ(8264u, Dialog().ReconnectButtonText());
    Advance(60'000, 1'000);
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(0)); // still no reconnect by itself

    Control("clear");
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_RECONNECT, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return HandOvers() == 2; }));
}

TEST_F(FaultEndToEnd, AnOrderGivenToADisconnectedChannelFailsAtOnce)
{
    LoginAndLoadDataHub();
    Control("trade drop");
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) == kChannelIdle; }));
    const std::string requests = Control("count order-request");

    const std::uint32_t number = SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return orders.Has("OnMarketOrderSuccess null 3"); }, std::chrono::seconds(3)))
        << "the order window was left to its own time-out";
    EXPECT_TRUE(orders.Has("AddResponseMsg 3 1"));
    EXPECT_FALSE(CTradeData::GetInstance()->Requests().Find(number).has_value());
    EXPECT_EQ(requests, Control("count order-request"));
}

TEST_F(FaultEndToEnd, APendingOrdersAnswerReachesTheOrderDialogAsAPendingOrderAnswer)
{
    LoginAndLoadDataHub();
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.01, 1990.00}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return orders.Count("AddResponseMsg") >= 1; }));
    Settle();
    EXPECT_EQ(0, orders.Count("OnMarketOrderSuccess"));
    EXPECT_TRUE(orders.Has("OnPendOrderSuccess null 0 0"));
    EXPECT_EQ(0, orders.Count("AddResponseMsg 0 1"));
}

TEST_F(FaultEndToEnd, LostDoubledAndSplitAnswersLeaveTheStoreEqualToTheBroker)
{
    LoginAndLoadDataHub();
    Control("trade split 61");
    Control("answers duplicate");
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.02}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(1));
    std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << Lines(differences);

    // A lost answer is recovered by the reload the order window asks for after its time-out.
    Control("answers drop");
    SendOrder({L"XAUUSD", 2, kOrderMarket, 0.01}, kRequestMarketOrder);
    Advance(61'000);
    RequestAllIndentList();
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "the reload never finished";
    differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << Lines(differences);
    EXPECT_EQ(2u, CTradeData::GetInstance()->Book().GetPositionRows().size());
}

} // namespace
} // namespace pxr9::trading::session::testing
