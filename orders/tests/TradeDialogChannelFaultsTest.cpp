// The close and stop-loss/take-profit dialogs while the broker's trade channel fails under them:
// dropped in the middle of a request and restored, stalled and resumed, reconnected while a dialog
// is open. Whatever the channel does, a request goes out once, the broker carries it out at most
// once, the dialog ends on the page that says what happened, and the store equals the broker.

#include "orders/tests/TradeDialogFixture.h"

#include "foundation/TextConvert.h"
#include "trading/TradeData.h"

#include <memory>

namespace pxr9::orders::testing {
namespace {

using trading::session::testing::Settle;

class TradeDialogChannelFaults : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
    }

    CDlgPingCang& Close() { return windows->CloseDialog(); }
    CDlgSettingStopLoseWin& Stop() { return windows->StopDialog(); }
    bool Closed(std::uint32_t id) { return !BrokerHas(id) && Row(id).id.Get().empty(); }

    void ExpectStoreMatchesBroker()
    {
        const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
        EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());
    }
};

// The session's trade windows leave the trade store's list of windows it tells of its changes when
// they are destroyed (a new session makes them anew).
TEST_F(TradeDialogChannelFaults, TheTradeWindowsLeaveTheTradeStoresListWhenTheyAreDestroyed)
{
    const CTradeData& store = *CTradeData::GetInstance();
    const struct
    {
        const char* name;
        HWND handle;
    } dialogs[] = {{"order", windows->OrderDialog().GetSafeHwnd()},
                   {"close", Close().GetSafeHwnd()},
                   {"stop levels", Stop().GetSafeHwnd()},
                   {"account", windows->Account().GetSafeHwnd()}};
    for (const auto& dialog : dialogs)
        ASSERT_TRUE(store.IsWndRegistered(dialog.handle)) << dialog.name;
    windows->DestroyAll();
    for (const auto& dialog : dialogs)
        EXPECT_FALSE(store.IsWndRegistered(dialog.handle)) << dialog.name;
}

TEST_F(TradeDialogChannelFaults,
       ACloseCarriedOutBeforeTheChannelDroppedIsShownByTheReloadAndItsLateAnswerChangesNothing)
{
    // The broker closes the position; its answer is held, or lost, as the channel drops.
    for (const char* fault : {"answers hold", "answers drop"}) {
        SCOPED_TRACE(fault);
        const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
        const std::uint32_t id = PositionId(row);
        const int before = OrderRequests();
        windows->ClosePosition(row, false, row.openprice);
        Control(fault);
        ClickOn(Close().SubmitButton());
        ASSERT_TRUE(Close().IsWaiting());
        ASSERT_TRUE(WaitFor([&] { return !BrokerHas(id); })) << "the broker never closed it";

        DropAndReconnect();
        // The reloaded list no longer holds the position the dialog waits for: it was closed.
        ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); })) << "the close was forgotten";
        EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
        EXPECT_TRUE(Closed(id));
        Control("answers release");
        Settle();
        EXPECT_TRUE(Close().Wait().IsSuccess()) << "the late answer replaced the result";
        EXPECT_EQ(before + 1, OrderRequests()) << "the close was sent again";
        ExpectStoreMatchesBroker();
        ClickOn(Close().CancelButton());
        Control("clear");
    }
}

TEST_F(TradeDialogChannelFaults, ACloseLostWithTheChannelEndsOnTheNoAnswerPageAndLeavesThePositionOpen)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    const int before = OrderRequests();
    windows->ClosePosition(row, false, row.openprice);
    // The request waits in the stalled connection and goes down with it.
    Control("trade stall");
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(Close().IsWaiting());
    DropAndReconnect(true);
    // The reconnect's lists have come in: the store holds the position and the broker's book again.
    ASSERT_TRUE(WaitFor([&] { return !Row(id).id.Get().empty(); })) << "the reconnect's position list";
    ExpectStoreMatchesBroker();
    EXPECT_TRUE(Close().IsWaiting()) << "a result shown for a close the broker never saw";

    Advance(60'000, 1'000);
    ASSERT_TRUE(Close().Wait().IsTimedOut());
    ClickOn(Close().ProgressButton());
    EXPECT_FALSE(Close().IsWindowVisible());
    // The minute that passed may have reloaded the lists: the store shows the position once they
    // are in.
    EXPECT_TRUE(WaitFor([&] { return !Row(id).id.Get().empty(); })) << "the position left the store";
    EXPECT_EQ(before, OrderRequests()) << "the lost close reached the broker after all";
    EXPECT_TRUE(BrokerHas(id));
    ExpectStoreMatchesBroker();

    // The trader closes it again: once.
    windows->ClosePosition(Row(id), false, row.openprice);
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
    EXPECT_EQ(before + 1, OrderRequests());
}

TEST_F(TradeDialogChannelFaults, ACloseDialogOpenAcrossAReconnectHidesAndThePositionClosesOnce)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(2, 0.30);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    Type(Close().LotsEdit(), "0.10");
    // The symbol reload at the reconnect replaces the store's products: the one the dialog prices
    // with must stay alive while the dialog still reads it.
    const std::weak_ptr<TradeProduct> shown =
        CTradeData::GetInstance()->GetProductBySymbolName(AnsiToCString(row.code.Get()));
    ASSERT_EQ(shown.lock().get(), Close().Position().product);

    const int before = OrderRequests();
    DropAndReconnect();
    EXPECT_EQ(shown.lock().get(), Close().Position().product) << "the dialog reads a product it does not hold";
    EXPECT_FALSE(Close().IsWindowVisible()) << "the session's windows leave with it";
    EXPECT_EQ(before, OrderRequests()) << "what was typed went out";

    // The trader opens it again on the reconnected session.
    windows->ClosePosition(Row(id), false, row.openprice);
    ASSERT_TRUE(Close().IsWindowVisible());
    EXPECT_EQ(id, Close().ShownPosition()->posid);
    Type(Close().LotsEdit(), "0.10");
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    EXPECT_NEAR(0.20, BrokerPositionOf(id).volume, 1e-9);
    Settle();
    EXPECT_EQ(before + 1, OrderRequests());
    ExpectStoreMatchesBroker();
}

TEST_F(TradeDialogChannelFaults, AStopUpdateSentIntoAStalledChannelIsCarriedOutOnceWhenItResumes)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    const int before = OrderRequests();
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1990.00");
    Control("trade stall");
    ClickOn(Stop().SubmitButton());
    ASSERT_TRUE(Stop().IsWaiting());
    Settle();
    EXPECT_TRUE(Stop().IsWaiting());
    EXPECT_FALSE(Stop().StopLossBox().IsWindowEnabled()) << "the levels may be changed while waiting";
    ClickOn(Stop().SubmitButton());

    Control("clear");
    ASSERT_TRUE(WaitFor([&] { return Stop().Wait().IsResultShown(); }));
    EXPECT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);
    Settle();
    EXPECT_EQ(before + 1, OrderRequests());
    ExpectStoreMatchesBroker();
}

TEST_F(TradeDialogChannelFaults, AStopUpdateWhoseAnswerWentDownWithTheChannelEndsOnTheNoAnswerPageAndIsSentOnce)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    const int before = OrderRequests();
    windows->SetStopLevels(row);
    ClickOn(Stop().TakeProfitBox());
    Type(Stop().TakeProfitEdit(), "2010.00");
    Control("answers hold");
    ClickOn(Stop().SubmitButton());
    ASSERT_TRUE(Stop().IsWaiting());
    ASSERT_TRUE(WaitFor([&] { return std::abs(BrokerPositionOf(id).takeProfit - 2010.00) < 1e-9; }))
        << "the broker never carried out the update";

    DropAndReconnect();
    // The answer went with the old connection's requests: the dialog waits for its time-out, whose
    // button reloads what the broker holds.
    Control("answers release");
    Settle();
    ASSERT_TRUE(Stop().IsWaiting());
    Advance(60'000, 1'000);
    ASSERT_TRUE(Stop().Wait().IsTimedOut());
    ClickOn(Stop().ProgressButton());
    EXPECT_FALSE(Stop().IsWindowVisible());
    EXPECT_NEAR(2010.00, BrokerPositionOf(id).takeProfit, 1e-9);
    EXPECT_TRUE(WaitFor([&] { return std::abs(Row(id).takeprofit - 2010.00) < 1e-9; }));
    Settle();
    EXPECT_EQ(before + 1, OrderRequests()) << "the update was sent again";
    ExpectStoreMatchesBroker();
}

} // namespace
} // namespace pxr9::orders::testing
