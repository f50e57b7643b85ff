// The trade requests as the order windows send them, against pxr9-sim as a process: each is
// registered under its kind before it leaves, and the broker's own book shows what it did.

#include "testsupport/OutsideBroker.h"

#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeRequestSender.h"

namespace pxr9::trading::session::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

class TradeRequestSenderTest : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        LoginAndLoadDataHub();
        Control("quote XAUUSD 2000.00 2000.50");
        store = CTradeData::GetInstance();
    }

    [[nodiscard]] TradeRequestSender Sender() { return TradeRequestSender(*Dialog().Link(), *store); }

    // The only pending order of the broker's book (a failure when there is not exactly one).
    BrokerOrder OnlyOrder()
    {
        const BrokerBook book = Book();
        EXPECT_EQ(1u, book.orders.size());
        return book.orders.empty() ? BrokerOrder{} : book.orders.front();
    }

    CTradeData* store = nullptr;
};

TEST_F(TradeRequestSenderTest, APendingOrderIsPlacedModifiedAndCancelledAtTheBroker)
{
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kPending);
    EXPECT_EQ(static_cast<std::uint32_t>(store->GetAccountGroupID()), order.groupid);
    EXPECT_EQ(kAccountId, order.accountid);
    order.dir = 1;
    order.type = kOrderLimit;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.02;
    order.price = 1990.0;
    order.Type = 2; // valid until cancelled
    const std::uint32_t placed = Sender().SendPendingOrder(order);
    EXPECT_EQ(placed, order.requestid);
    EXPECT_EQ(kRequestPendingOrder, store->Requests().Find(placed).value_or(kRequestNoWindow))
        << "registered before it was sent, so its answer finds it";
    ASSERT_TRUE(PumpUntil([&] { return store->Book().GetOrders().size() == 1; }));
    const BrokerOrder atBroker = OnlyOrder();
    EXPECT_NEAR(1990.0, atBroker.price, 1e-9);

    const auto stored = store->Book().GetOrder(atBroker.id);
    ASSERT_TRUE(stored);
    PXR9_DATA_ORDER modify = NewModifyRequest(*store, *stored, 1985.0, 0.03, 1975.0, 2015.0);
    EXPECT_EQ(kOrderLimit, modify.type) << "a modify keeps the order's type";
    EXPECT_EQ(stored->Type, modify.Type) << "and its validity";
    const std::uint32_t modified = Sender().SendModifyOrder(modify);
    EXPECT_GT(modified, placed) << "every request takes the next number of the one counter";
    ASSERT_TRUE(PumpUntil([&] {
        const auto order = store->Book().GetOrder(atBroker.id);
        return order && order->price == 1985.0;
    }));
    const BrokerOrder changed = OnlyOrder();
    EXPECT_NEAR(0.03, changed.volume, 1e-9);
    EXPECT_NEAR(1975.0, changed.stopLoss, 1e-9);
    EXPECT_NEAR(2015.0, changed.takeProfit, 1e-9);

    Sender().SendCancelOrder(atBroker.id);
    ASSERT_TRUE(PumpUntil([&] { return store->Book().GetOrders().empty(); }));
    EXPECT_TRUE(Book().orders.empty());
}

TEST_F(TradeRequestSenderTest, APositionTakesItsLevelsAndIsClosedInPartThenWhole)
{
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kMarket);
    order.dir = 2;
    order.type = kOrderMarket;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.05;
    order.price = 2000.0;
    order.range = 100;
    Sender().SendMarketOrder(order);
    ASSERT_TRUE(WaitForRows(1));
    const BrokerBook opened = Book();
    ASSERT_EQ(1u, opened.positions.size());
    const std::uint32_t id = opened.positions.front().id;

    const auto row = store->Book().GetPosition(id);
    ASSERT_TRUE(row);
    _st_Data2_Pos levels = *row;
    levels.stoploss = 2020.0;
    levels.takeprofit = 1980.0;
    Sender().SendStopLevels(levels);
    ASSERT_TRUE(PumpUntil([&] { return Book().positions.front().stopLoss == 2020.0; }));
    EXPECT_NEAR(1980.0, Book().positions.front().takeProfit, 1e-9);

    // A sell position closes with a buy at the ask.
    PXR9_DATA_ORDER part = NewCloseRequest(*store, *row, 0.02, 2000.504, 2, 100);
    EXPECT_EQ(1, part.dir);
    EXPECT_EQ(kOrderClose, part.type);
    EXPECT_EQ(id, part.posid);
    EXPECT_DOUBLE_EQ(2000.50, part.price) << "rounded to the product's digits";
    Sender().SendCloseOrder(part);
    ASSERT_TRUE(PumpUntil([&] {
        const BrokerBook book = Book();
        return book.positions.size() == 1 && std::abs(book.positions.front().volume - 0.03) < 1e-9;
    }));
    PXR9_DATA_ORDER rest = NewCloseRequest(*store, *row, 0.03, 2000.50, 2, 100);
    Sender().SendCloseOrder(rest);
    ASSERT_TRUE(WaitForRows(0));
    EXPECT_TRUE(Book().positions.empty());
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty());
}

} // namespace
} // namespace pxr9::trading::session::testing
