// The trading dialog's bookkeeping when the gateway reports an added, changed or cancelled order:
// the store, the order windows' copies, the positions panel, the chart lines and the trade
// message centre.

#include "testsupport/SessionTestSupport.h"

#include "trading/RequestTable.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"

namespace pxr9::trading::session::testing {
namespace {

using pxr9::trading::testing::RecordingPeers;

// Feeds order reports straight into the trading dialog's handlers and checks two results: the list
// of calls a recorder collected from the dialog's neighbours, and what the trade store holds
// afterwards. A report is tied to a waiting window by its request id, which must first be
// registered in the store, or by the order id or reference that the window's waiting copy carries.
// The recorder keeps adding to its list, so the tests clear it between steps to see the calls of
// one report alone.
PXR9_DATA_ORDER Order(std::uint32_t id, std::uint8_t type, std::uint8_t status, std::uint32_t requestId = 0)
{
    PXR9_DATA_ORDER order = pxr9::trading::testing::MakeOrder(id, type, status);
    order.price = 1.0850;
    order.requestid = requestId;
    return order;
}

class OrderBookkeeping : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // One recorder takes the place of four neighbours, so their calls land in a single list
        // and comparing it also checks the order between windows, panel, chart and messages. The
        // pointers have to be set before StartTradeModule is given the neighbours.
        SessionNeighbours given = Given();
        given.orders = &trade;
        given.panel = &trade;
        given.messages = &trade;
        given.lines = &trade;
        StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", given);
        store = CTradeData::GetInstance();
    }

    void Register(std::uint32_t number, TradeRequestKind kind) { store->AddRequest({number, kind}); }
    [[nodiscard]] bool IsRegistered(std::uint32_t number) { return store->Requests().Find(number).has_value(); }

    RecordingPeers trade;
    CTradeData* store = nullptr;
};

TEST_F(OrderBookkeeping, ANewPendingOrderIsAnnouncedStoredShownOnceAndAnswersTheWaitingDialog)
{
    trade.orderDialogVisible = true;
    Register(31, kRequestPendingOrder);
    Dialog().OnOrderAdded(Order(501, 2, 1, 31));
    // The last number of UpdateTradeLines tells the cases apart: 1 for an added order here, 2 for
    // a changed one and 0 for an ended one in the tests below.
    EXPECT_EQ((std::vector<std::string>{"AddPendingOrderMsg 501", "InsertOrderList 501", "UpdateTradeLines 0 501 7 1",
                                        "SetOrderDialogCopy 501", "OnPendOrderSuccess order 0 0"}),
              trade.calls)
        << "the dialog gets its own order once, after the lists that its trade summary reads";

    // An order this terminal's dialog did not ask for (another window's, another terminal's) only
    // updates the lists.
    trade.calls.clear();
    // The dialog is still visible, so visibility alone must not earn an answer: this order carries
    // request id 0, and request 31 was used up by order 501.
    Dialog().OnOrderAdded(Order(503, 2, 1));
    EXPECT_EQ(0, trade.Count("OnPendOrderSuccess"));
    EXPECT_EQ(1, trade.Count("InsertOrderList 503"));
    EXPECT_FALSE(IsRegistered(31));
    EXPECT_TRUE(store->Book().GetOrder(501));

    // The same order again only overwrites the stored copy.
    trade.calls.clear();
    // Order 501 is already stored, so the panel must not get a second row, although the message
    // centre is told again.
    Dialog().OnOrderAdded(Order(501, 2, 1));
    EXPECT_EQ(0, trade.Count("InsertOrderList"));
    EXPECT_EQ(1, trade.Count("AddPendingOrderMsg 501"));

    // A refused pending order answers the dialog with -1 and is not stored.
    trade.calls.clear();
    Register(32, kRequestPendingOrder);
    Dialog().OnOrderAdded(Order(502, 4, 4, 32));
    EXPECT_TRUE(trade.Has("OnPendOrderSuccess order -1 0"));
    EXPECT_FALSE(store->Book().GetOrder(502));
}

TEST_F(OrderBookkeeping, MarketAndCloseOrdersGoToTheWindowThatSentThem)
{
    struct Case
    {
        std::uint8_t type;
        TradeRequestKind kind;
        const char* expected; // the window's copy, or "" for none
    };
    // Both the order type and the kind of the registered request decide the window: type 1 goes to
    // the order dialog or the flash window depending on the kind, and type 8 to the close dialog.
    const Case cases[] = {
        {1, kRequestMarketOrder, "SetOrderDialogCopy 600"},
        {1, kRequestFlashOrder, "SetFlashCopy 600"},
        {8, kRequestClosePosition, "SetCloseDialogCopy 600"},
        {1, kRequestPendingOrder, ""}, // a request of another kind is not this order's
    };
    trade.orderDialogVisible = true;
    trade.closeDialogVisible = true;
    for (const Case& test : cases) {
        trade.calls.clear();
        Register(40, test.kind);
        Dialog().OnOrderAdded(Order(600, test.type, 1, 40));
        const std::vector<std::string> expected =
            *test.expected != '\0' ? std::vector<std::string>{test.expected} : std::vector<std::string>{};
        EXPECT_EQ(expected, trade.calls) << int(test.type) << " " << test.kind;
        // A request is used up only when its kind fits the order. In the last row a market order
        // meets a pending-order request, so number 40 stays registered for its real answer.
        EXPECT_EQ(*test.expected == '\0', IsRegistered(40)) << int(test.type) << " " << test.kind;
        // Number 40 is reused by each row, so a request left over from a mismatch is cleared here.
        store->Requests().Erase(40);
    }
    // An added market order of an unknown request changes no window.
    trade.calls.clear();
    Dialog().OnOrderAdded(Order(601, 1, 1, 99));
    EXPECT_TRUE(trade.calls.empty());
}

TEST_F(OrderBookkeeping, AChangedPendingOrderIsAnnouncedWithItsOldCopyAndItsRowRewritten)
{
    Dialog().OnOrderAdded(Order(700, 2, 1));
    trade.calls.clear();
    trade.orderDialogVisible = true;
    Register(51, kRequestModifyOrder);
    // The stored copy has price 1.0850 and the report 1.0800. The store must end with the new
    // price, and the final 1 in OnPendOrderSuccess marks a modification where an added order gives
    // 0.
    PXR9_DATA_ORDER moved = Order(700, 2, 3, 51);
    moved.price = 1.0800;
    Dialog().OnOrderChanged(moved);
    EXPECT_EQ((std::vector<std::string>{"AddOrderModifyMsg 700 1", "UpdateTradeLines 0 700 7 2", "UpdateOrderRow 700",
                                        "OnPendOrderSuccess order 0 1"}),
              trade.calls);
    EXPECT_DOUBLE_EQ(1.0800, store->Book().GetOrder(700)->price);
    EXPECT_FALSE(IsRegistered(51));

    // A change nobody here asked for refreshes the order dialog's copy of the same order.
    trade.orderWaiting = WaitingOrder{700, 0, 0};
    trade.calls.clear();
    Dialog().OnOrderChanged(Order(700, 2, 1));
    EXPECT_TRUE(trade.Has("SetOrderDialogCopy 700"));
}

TEST_F(OrderBookkeeping, AnEndedPendingOrderLeavesThePanelTheChartAndTheStore)
{
    struct Case
    {
        std::uint8_t status;
        bool announced;
    };
    for (const Case test : {Case{5, true}, Case{4, true}, Case{2, false}}) { // cancelled, rejected, filled
        // The previous pass removed order 800 from the store, so each pass can add it afresh as a
        // new order.
        Dialog().OnOrderAdded(Order(800, 4, 1));
        trade.calls.clear();
        Dialog().OnOrderChanged(Order(800, 4, test.status));
        EXPECT_TRUE(trade.Has("RemoveOrderList 800")) << int(test.status);
        EXPECT_TRUE(trade.Has("UpdateTradeLines 0 800 7 0")) << int(test.status);
        // A fill leaves the lists like the other endings but sends no status message, so the
        // expected count for status 2 is 0.
        EXPECT_EQ(test.announced ? 1 : 0, trade.Count("AddOrderStatusMsg 800 " + std::to_string(test.status) + " 1"))
            << int(test.status);
        EXPECT_FALSE(store->Book().GetOrder(800)) << int(test.status);
    }
}

TEST_F(OrderBookkeeping, ChangedMarketOrdersRefreshTheCopiesOfTheSameOrderOrReference)
{
    trade.orderDialogVisible = true;
    trade.orderWaiting = WaitingOrder{900, 0, 0};
    trade.flashWaiting = WaitingOrder{901, 0, 77};
    Dialog().OnOrderChanged(Order(900, 1, 3));
    EXPECT_EQ((std::vector<std::string>{"SetOrderDialogCopy 900"}), trade.calls);
    // Without a reference an order of another id matches no copy.
    trade.calls.clear();
    // The order dialog's waiting copy has reference 0 as well, so two zero references must not
    // count as a match; otherwise order 902 would overwrite the copy of 900.
    Dialog().OnOrderChanged(Order(902, 1, 3));
    EXPECT_TRUE(trade.calls.empty());

    trade.calls.clear();
    PXR9_DATA_ORDER closing = Order(905, 1, 3);
    // The ids differ, 905 against the waiting 901, so only the shared reference 77 can lead this
    // order to the flash window.
    closing.refid = 77;
    Dialog().OnOrderChanged(closing);
    EXPECT_EQ((std::vector<std::string>{"SetFlashCopy 905"}), trade.calls);

    trade.calls.clear();
    trade.closeWaiting = WaitingOrder{910, 0, 0};
    Dialog().OnOrderChanged(Order(910, 8, 3));
    // Order 911 has neither the waiting id nor a reference, so the two reports together give just
    // one refresh, for 910.
    Dialog().OnOrderChanged(Order(911, 8, 3));
    EXPECT_EQ((std::vector<std::string>{"SetCloseDialogCopy 910"}), trade.calls);
}

TEST_F(OrderBookkeeping, ACancelledOrderIsAnnouncedAsMadeHereOrElsewhereAndForgotten)
{
    Dialog().OnOrderAdded(Order(950, 2, 1));
    trade.calls.clear();
    PXR9_DATA_ORDER cancelled = Order(950, 2, 5);
    // The last argument says whether this terminal asked for the cancel, and the message carries
    // the opposite: true gives a final 0 and false a final 1.
    Dialog().OnOrderCancelled(950, &cancelled, true);
    EXPECT_EQ(
        (std::vector<std::string>{"RemoveOrderList 950", "AddOrderStatusMsg 950 5 0", "UpdateTradeLines 0 950 7 0"}),
        trade.calls)
        << "a cancel this terminal asked for is not made elsewhere";
    EXPECT_FALSE(store->Book().GetOrder(950));

    Dialog().OnOrderAdded(Order(952, 2, 1));
    trade.calls.clear();
    cancelled = Order(952, 2, 5);
    Dialog().OnOrderCancelled(952, &cancelled, false);
    EXPECT_EQ(
        (std::vector<std::string>{"RemoveOrderList 952", "AddOrderStatusMsg 952 5 1", "UpdateTradeLines 0 952 7 0"}),
        trade.calls)
        << "another terminal's cancel";

    // Without the record nothing is announced and an unknown order changes nothing.
    trade.calls.clear();
    // The handler must accept a null record, here together with an id that was never added, and
    // make no calls to the neighbours.
    Dialog().OnOrderCancelled(951, nullptr, true);
    EXPECT_TRUE(trade.calls.empty());
}

} // namespace
} // namespace pxr9::trading::session::testing
