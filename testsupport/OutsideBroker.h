#pragma once
// The trading module against pxr9-sim running as a process of its own, its faults driven through
// the program's control channel as an operator would from outside; the module's order windows are
// recorders, and the test sends orders the way they do. Helpers read the broker's book and compare
// it with the trade store's rows, product totals and account figures.

#include "testsupport/SessionTestSupport.h"

#include "sim/lib/ControlClient.h"
#include "sim/lib/SimProcess.h"
#include "trading/RequestTable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::trading::session::testing {

using pxr9::trading::testing::RecordingPeers;

inline constexpr std::uint32_t kAccountId = 80001;

// One open position as the broker lists it.
struct BrokerPosition
{
    std::uint32_t id = 0;
    std::string symbol;
    int direction = 0; // 1 buy, 2 sell
    double volume = 0;
    double price = 0;
    double stopLoss = 0;
    double takeProfit = 0;
};

// One pending order as the broker lists it.
struct BrokerOrder
{
    std::uint32_t id = 0;
    std::string symbol;
    int direction = 0; // 1 buy, 2 sell
    int type = 0;      // qkconnect::OrderType
    double volume = 0;
    double price = 0;
    double stopLoss = 0;
    double takeProfit = 0;
};

// The account as the broker keeps it.
struct BrokerBook
{
    std::vector<BrokerPosition> positions;
    std::vector<std::uint32_t> orderIds;
    std::vector<BrokerOrder> orders;
    double balance = 0;
    double margin = 0;
};

// The broker's book of an account (the demo account by default), read through the broker's control
// commands ("positions", "orders", "figures"); `control` runs one command and returns its reply.
[[nodiscard]] BrokerBook ReadBrokerBook(const std::function<std::string(const std::string&)>& control,
                                        std::uint32_t accountId = kAccountId);

// An order as an order window fills it.
struct OrderRequest
{
    const wchar_t* symbol = L"XAUUSD";
    std::uint8_t direction = 1;
    std::uint8_t type = 1; // qkconnect::OrderType
    double volume = 0.01;
    double price = 0;
    std::uint32_t positionId = 0; // the position a close order closes
};

class OutsideBrokerFixture : public BrokerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in, waits for the hand-over and delivers the feed's dictionary of the traded products, so
    // the data hub counts as loaded and every position list fills the rows.
    void LoginAndLoadDataHub(const wchar_t* account = L"80001");
    // LoginAndLoadDataHub, then the quote server counts as up so order windows may open; the code
    // of the traded product `symbol` (a fatal failure when the store has no such product).
    void LoginReadyForOrders(const wchar_t* symbol, int& code, const wchar_t* account = L"80001");
    // Runs a control command; the reply, which the test expects to start with "ok".
    std::string Control(const std::string& command);
    [[nodiscard]] BrokerBook Book(std::uint32_t accountId = kAccountId);
    // The port of the broker's quote feed.
    [[nodiscard]] std::uint16_t FeedPort() const;
    // The order requests (orders, modifications, closes, cancels) the broker has received.
    [[nodiscard]] int OrderRequests();
    // The broker drops the trade channel; the terminal reconnects after its countdown (driven on
    // the clock) and logs in again. `endStall` ends a stall once the channel is down, before the
    // new connection logs in.
    void DropAndReconnect(bool endStall = false);
    // Numbers, registers and sends an order of the kind as an order window does; the number.
    std::uint32_t SendOrder(const OrderRequest& order, TradeRequestKind kind);
    // Cancels a pending order as the positions panel does; the number.
    std::uint32_t CancelOrder(std::uint32_t orderId);
    // What differs between the trade store and the broker's book: rows, product totals (lots and
    // price times lots per side, profits against the rows), margin and profit totals against the
    // rows, balance and margin against the broker; empty when nothing does.
    [[nodiscard]] static std::vector<std::string> StoreDifferences(const BrokerBook& book);
    // Pumps until the store equals the broker's book (or the time is up); the differences left.
    std::vector<std::string> WaitUntilStoreMatchesBroker(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // The lots of a product side in the store's totals (0 when it has none).
    [[nodiscard]] static double TotalLots(const std::string& product, int direction);
    [[nodiscard]] static double RowLots(const std::string& product, int direction);
    // Pumps until the store holds this many position rows.
    bool WaitForRows(std::size_t count);

    RecordingPeers orders;

private:
    std::unique_ptr<sim::SimProcess> m_process;
    std::unique_ptr<sim::ControlClient> m_control;
};

} // namespace pxr9::trading::session::testing
