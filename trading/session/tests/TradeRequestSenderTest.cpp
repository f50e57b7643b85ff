// The trade requests as the order windows send them, against pxr9-sim as a process: each is
// registered under its kind before it leaves, and the broker's own book shows what it did.

#include "testsupport/ObservedGatewayLink.h"
#include "testsupport/OutsideBroker.h"

#include "foundation/RunLog.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeRequestSender.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::trading::session::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

// Requests go to a broker in its own process, so a test can compare two views: the client's store,
// which is filled by the answers, and Book(), which asks the broker. The store belongs to the
// program and is only pointed to here.
class TradeRequestSenderTest : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        // A fatal assertion in the base class only leaves the base's SetUp. Without this check the
        // login below would run against a broker that did not start.
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(sandbox.Path("log"));
        ASSERT_TRUE(OpenRunLog(L"requests.txt"));
        LoginAndLoadDataHub();
        SetRunLogLevel(4);
        // The bid is 2000.00 and the ask 2000.50. The prices in the tests follow from this: market
        // buys use 2000.50, market sells 2000.00, and a buy limit at 1990.00 stays pending.
        Control("quote XAUUSD 2000.00 2000.50");
        store = CTradeData::GetInstance();
    }

    // Each call makes a new sender. The request numbers still go on rising, since the counter does
    // not live in the sender.
    [[nodiscard]] TradeRequestSender Sender() { return TradeRequestSender(*Dialog().Link(), *store); }

    // The only pending order of the broker's book (a failure when there is not exactly one).
    BrokerOrder OnlyOrder()
    {
        const BrokerBook book = Book();
        // The expectation does not end the test, so an empty book needs its own answer: calling
        // front() on an empty vector is undefined.
        EXPECT_EQ(1u, book.orders.size());
        return book.orders.empty() ? BrokerOrder{} : book.orders.front();
    }

    CTradeData* store = nullptr;
};

// The run log's lines that hold the text (all lines for an empty one).
std::vector<std::string> RunLogLines(const std::string& holding)
{
    // The file is opened anew on each call, so a line counts only once it has reached the file.
    std::ifstream file(std::filesystem::path(foundation::GetRunLogPath().ToUtf8()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (line.find(holding) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// One kind of request: how a window sends it, the title of its run-log line (empty: none) and the
// kind it is registered under.
struct RequestCase
{
    const char* name;
    std::string title;
    TradeRequestKind kind;
    // Builds the request, sends it through the given sender and returns the number it left under.
    std::function<std::uint32_t(TradeRequestSender&, CTradeData&)> send;
};

PXR9_DATA_ORDER GoldOrder(CTradeData& store, OrderRequestKind kind, std::uint8_t type)
{
    PXR9_DATA_ORDER order = NewOrderRequest(store, kind);
    order.dir = 1;
    order.type = type;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.01;
    // A market order carries the ask of the fixture's quote. Any other type gets 1990.00, which
    // for a buy limit is below the market, so it is not filled at once.
    order.price = type == kOrderMarket ? 2000.50 : 1990.00;
    order.range = 100;
    return order;
}

// A position and an order the broker does not know: the requests about them leave all the same
// and are refused there.
_st_Data2_Pos UnknownPosition()
{
    _st_Data2_Pos position;
    position.posid = 987654;
    position.dr = 1;
    position.volume = 0.01;
    position.symbol.Set(L"XAUUSD");
    position.stoploss = 1990.00;
    return position;
}

std::vector<RequestCase> RequestCases()
{
    // Each entry builds its request inside the callback, so building and sending together may use
    // up only one number. An entry for a new kind needs the exact title of its log line, or an
    // empty one if it writes none.
    return {
        {"market order", "\u3010\u5E02\u4EF7\u4E0B\u5355\u3011", kRequestMarketOrder,
         [](TradeRequestSender& sender, CTradeData& store) {
             PXR9_DATA_ORDER order = GoldOrder(store, OrderRequestKind::kMarket, kOrderMarket);
             return sender.SendMarketOrder(order);
         }},
        {"flash order", "\u3010\u95EA\u7535\u5E02\u4EF7\u4E0B\u5355\u3011", kRequestFlashOrder,
         [](TradeRequestSender& sender, CTradeData& store) {
             PXR9_DATA_ORDER order = GoldOrder(store, OrderRequestKind::kFlash, kOrderMarket);
             return sender.SendFlashOrder(order);
         }},
        {"pending order", "\u3010\u6302\u5355\u4E0B\u5355\u3011", kRequestPendingOrder,
         [](TradeRequestSender& sender, CTradeData& store) {
             PXR9_DATA_ORDER order = GoldOrder(store, OrderRequestKind::kPending, kOrderLimit);
             return sender.SendPendingOrder(order);
         }},
        {"modify", "\u3010\u4FEE\u6539\u6302\u5355\u3011", kRequestModifyOrder,
         [](TradeRequestSender& sender, CTradeData& store) {
             PXR9_DATA_ORDER existing = GoldOrder(store, OrderRequestKind::kPending, kOrderLimit);
             existing.id = 987654;
             PXR9_DATA_ORDER order = NewModifyRequest(store, existing, 1985.00, 0.01, 0, 0);
             return sender.SendModifyOrder(order);
         }},
        {"close", "\u3010\u5E02\u4EF7\u5E73\u4ED3\u3011", kRequestClosePosition,
         [](TradeRequestSender& sender, CTradeData& store) {
             PXR9_DATA_ORDER order = NewCloseRequest(store, UnknownPosition(), 0.01, 2000.00, 2, 100);
             return sender.SendCloseOrder(order);
         }},
        {"cancel", "\u3010\u64A4\u9500\u6302\u5355\u3011", kRequestCancelOrder,
         [](TradeRequestSender& sender, CTradeData&) { return sender.SendCancelOrder(987654); }},
        {"stop levels", "", kRequestStopLevels,
         [](TradeRequestSender& sender, CTradeData&) { return sender.SendStopLevels(UnknownPosition()); }},
    };
}

// Every kind of request takes the next number of the one counter, is registered under its kind
// and has its one run-log line written (the stop levels none) by the time it leaves, and leaves
// once; nothing is written after it left.
TEST_F(TradeRequestSenderTest, EachRequestIsNumberedRegisteredAndLoggedOnceBeforeItLeaves)
{
    for (const RequestCase& request : RequestCases()) {
        SCOPED_TRACE(request.name);
        // Lines are counted relative to this point, as the log already holds those of earlier
        // requests. The empty title of the stop levels matches every line, so for them any new
        // line in the log makes the test fail.
        const std::size_t linesBefore = RunLogLines(request.title).size();
        std::vector<LeavingRequest> left;
        std::size_t linesAtSend = 0;
        std::optional<TradeRequestKind> registeredAtSend;
        // The observer is called as a request leaves and records the log and the register at that
        // moment. Checking them only after the send could not tell whether they were written
        // before or after it. It refers to the locals above, which therefore have to be declared
        // before the link.
        ObservedGatewayLink link(*Dialog().Link(), [&](const LeavingRequest& leaving) {
            left.push_back(leaving);
            linesAtSend = RunLogLines(request.title).size();
            registeredAtSend = store->Requests().Find(leaving.number);
        });
        TradeRequestSender sender(link, *store);
        // The counter's last number; the request must take the one after it.
        const auto previous = static_cast<std::uint32_t>(NextTradeRequestNumber());

        const std::uint32_t number = request.send(sender, *store);

        ASSERT_EQ(1u, left.size()) << "sent once";
        EXPECT_EQ(previous + 1, number) << "not the one counter's next number";
        EXPECT_EQ(number, left.front().number);
        // An unregistered number yields kRequestNoWindow, so the comparison fails with a readable
        // value and no empty optional is opened.
        EXPECT_EQ(request.kind, registeredAtSend.value_or(kRequestNoWindow)) << "not registered before it left";
        const std::size_t logged = request.title.empty() ? 0 : 1;
        EXPECT_EQ(linesBefore + logged, linesAtSend) << "its run-log line was not written before it left";
        const std::vector<std::string> lines = RunLogLines(request.title);
        // The total after the send must equal the total seen while sending, so a line written late
        // would show here.
        EXPECT_EQ(linesBefore + logged, lines.size()) << "written more than once, or after it left";
        if (request.kind == kRequestCancelOrder && !lines.empty()) {
            // The commas on both sides make the number match as a whole: 12 is not found in a line
            // that holds seq=123.
            EXPECT_NE(std::string::npos, lines.back().find(",seq=" + std::to_string(number) + ",")) << lines.back();
        }
    }
}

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
    // The sender also writes the number into the caller's order, so it can be matched with the
    // answer later.
    EXPECT_EQ(placed, order.requestid);
    EXPECT_EQ(kRequestPendingOrder, store->Requests().Find(placed).value_or(kRequestNoWindow))
        << "registered before it was sent, so its answer finds it";
    // The wait is for the client's store. Once the order has arrived there, the broker must
    // already hold it and its book can be read.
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
    // The order may disappear from the store or still have its old price while the answer is on
    // its way, so both are checked on each pass. Comparing exactly is fine because 1985.0 has an
    // exact binary form.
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
    // Direction 2 is a sell, so the price is the bid of the fixture's quote.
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
    // For a sell the levels lie the other way round than for a buy: the stop at 2020 is above the
    // market and the target at 1980 below it.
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
    // With 2 digits, 2000.504 becomes 2000.50, which is the ask of the quote.
    EXPECT_DOUBLE_EQ(2000.50, part.price) << "rounded to the product's digits";
    Sender().SendCloseOrder(part);
    ASSERT_TRUE(PumpUntil([&] {
        const BrokerBook book = Book();
        // 0.05 less 0.02 leaves 0.03. These fractions have no exact binary form, so the volume is
        // compared within a small margin.
        return book.positions.size() == 1 && std::abs(book.positions.front().volume - 0.03) < 1e-9;
    }));
    // The row was fetched before the partial close. The volume to close is passed separately, so
    // the remaining 0.03 is named here and not taken from the row.
    PXR9_DATA_ORDER rest = NewCloseRequest(*store, *row, 0.03, 2000.50, 2, 100);
    Sender().SendCloseOrder(rest);
    ASSERT_TRUE(WaitForRows(0));
    EXPECT_TRUE(Book().positions.empty());
    // An empty position list alone would not show other deviations, so the store as a whole is
    // compared with the broker at the end.
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty());
}

} // namespace
} // namespace pxr9::trading::session::testing
