// A long run compressed on the manual clock: the broker's trade service on loopback and a real
// gateway session filling the trade store, driven hour by hour through trading days (quotes every
// minute, orders placed, closed and cancelled, a reconnect and login every hour, the daily
// settlement at each day change) and a weekend. At the end every list of the store equals the
// broker's book, and what the process holds (file handles, threads, windows, timers, queued
// messages, requests waiting for an answer, the local store's files) is what it held after the
// first hour. The test command runs one day; scripts/soak.sh runs a week (PXR9_SOAK_DAYS=7) and
// prints the figures of every day, resident memory among them.

#include "testsupport/GatewayStoreRig.h"

#include "outside/qkconnect/OrderRecords.h"
#include "platform/core/MessageSystemLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace pxr9::trading::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;
using sim::testing::kDemoAccount;
using sim::testing::MakeOrder;

constexpr std::int64_t kMinuteMs = 60'000;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
// Monday 2024-01-01 00:00:00 UTC: a week from here has five trading-day changes, then the weekend.
constexpr std::time_t kMondayMidnight = 1704067200;
// Nine orders each trading hour: over five days of 24 hours, a thousand and eighty.
constexpr int kOrdersPerTradingHour = 9;
// The open positions and pending orders the run keeps at most: beyond, it closes and cancels.
constexpr std::size_t kOpenAtMost = 4;
constexpr std::uint8_t kBuy = 1;
constexpr std::uint8_t kSell = 2;
constexpr double kCents = 0.005;

// Days to run: the test command runs one; the soak script asks for a week.
int SoakDays()
{
    const char* days = std::getenv("PXR9_SOAK_DAYS");
    return days != nullptr ? std::max(1, std::atoi(days)) : 1;
}

std::size_t EntriesIn(const std::filesystem::path& folder)
{
    std::error_code error;
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder, error), std::filesystem::directory_iterator()));
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

std::uintmax_t BytesBelow(const std::filesystem::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return bytes;
}

// What the process holds that a long run must not pile up.
struct HeldResources
{
    std::size_t fileHandles = 0;
    std::size_t threads = 0;
    core::MessageSystemLoad messages;
    std::size_t requestsWaiting = 0;
    std::uintmax_t storeBytes = 0;

    bool operator==(const HeldResources& other) const
    {
        return fileHandles == other.fileHandles && threads == other.threads &&
               messages.windows == other.messages.windows && messages.timers == other.messages.timers &&
               messages.queued == other.messages.queued && requestsWaiting == other.requestsWaiting &&
               storeBytes == other.storeBytes;
    }
};

std::ostream& operator<<(std::ostream& out, const HeldResources& held)
{
    return out << "file handles " << held.fileHandles << ", threads " << held.threads << ", windows "
               << held.messages.windows << ", timers " << held.messages.timers << ", queued " << held.messages.queued
               << ", requests waiting " << held.requestsWaiting << ", store bytes " << held.storeBytes;
}

class TradingWeekSoak : public ::testing::Test, public GatewayStoreRig
{
protected:
    void SetUp() override
    {
        // The broker reads the day it last settled when it starts: it starts again on Monday.
        sandbox.clock.SetWallTime(kMondayMidnight);
        broker.Restart(sim::testing::InProcessTradeService::TestOptions());
        // The settlement notice reaches the panel's settlement grids only while a panel exists.
        peers.panelWindow = true;
        ASSERT_TRUE(LoginAndLoad()) << DescribeLoad();
    }

    [[nodiscard]] HeldResources Held()
    {
        return {EntriesIn("/proc/self/fd"), EntriesIn("/proc/self/task"), core::GetMessageSystemLoad(),
                store.Requests().GetCount(), BytesBelow(sandbox.Path(""))};
    }

    void Report(int day, const HeldResources& held)
    {
        std::cout << "soak day " << day << ": resident " << ResidentKiB() / 1024 << " MiB, " << held << ", positions "
                  << store.Book().GetPositions().size() << ", orders " << store.Book().GetOrders().size() << ", deals "
                  << store.Book().GetDealList().size() << ", orders sent " << m_ordersSent << ", settlements "
                  << peers.Count("ClearSettlementGrids") << ", calls and events the test's recorders keep "
                  << gateway.EventCount() + peers.calls.size() << std::endl;
    }

    // A quote that wanders a few dollars around 2000 through the week, the same for every run.
    void QuoteMinute(std::int64_t minute)
    {
        const double mid = 2000.0 + 5.0 * std::sin(static_cast<double>(minute) / 97.0);
        const double bid = std::round(mid * 100.0) / 100.0;
        PriceProduct("XAUUSD", bid, bid + 0.35);
    }

    void SendAndAwaitAnswer(PXR9_DATA_ORDER order)
    {
        order.range = 10;
        session->PendOrder(0, order);
        ++m_ordersSent;
        ASSERT_TRUE(PumpUntil([&] { return store.Requests().GetCount() == 0; }))
            << "order " << m_ordersSent << " was never answered";
    }

    // One order of the hour's mix: positions opened and pending orders placed, the oldest closed or
    // cancelled once more than a few are open.
    void PlaceOrder(int index)
    {
        const PositionBook& book = store.Book();
        const TradeProductPtr gold = Product("XAUUSD");
        if (index % 3 == 2 && book.GetPositions().size() > kOpenAtMost) {
            const _st_Data2_Pos oldest = *book.GetPositions().begin()->second;
            PXR9_DATA_ORDER close = MakeOrder(L"XAUUSD", kSell, kOrderClose, oldest.volume, gold->sellPrice,
                                              RegisterRequest(kRequestClosePosition));
            close.id = close.refid = close.posid = oldest.posid;
            SendAndAwaitAnswer(close);
        } else if (index % 3 == 1 && book.GetOrders().size() > kOpenAtMost) {
            const std::uint32_t oldest = book.GetOrders().begin()->first;
            session->CancelOrder(oldest, kDemoAccount, RegisterRequest(kRequestCancelOrder), 1);
            ++m_ordersSent;
            ASSERT_TRUE(PumpUntil([&] { return !book.GetOrder(oldest) && store.Requests().GetCount() == 0; }));
        } else if (index % 3 == 1) {
            SendAndAwaitAnswer(MakeOrder(L"XAUUSD", kBuy, kOrderLimit, 0.01, gold->buyPrice - 50.0,
                                         RegisterRequest(kRequestPendingOrder)));
        } else {
            SendAndAwaitAnswer(
                MakeOrder(L"XAUUSD", kBuy, kOrderMarket, 0.01, gold->buyPrice, RegisterRequest(kRequestMarketOrder)));
        }
    }

    // The broker drops the trade channel; the session connects and logs in again and reloads the lists.
    void Reconnect()
    {
        const std::size_t before = gateway.EventCount();
        broker.Run([](sim::TradeService& service) { service.InjectFault(sim::TradeFault::DropTradeConnections); });
        ASSERT_TRUE(gateway.WaitForEvent(SessionEventKind::Disconnected, 0, before));
        Pump();
        ASSERT_TRUE(LoginAndLoad()) << DescribeLoad();
    }

    // An hour of quotes, then the hour's orders and its reconnect. The hour that ends a day waits
    // for the broker's settlement first: a terminal away at that moment never hears of it.
    void RunHour(std::int64_t& minute, bool tradingDay, int settlementsDue)
    {
        for (int step = 0; step < kMinutesPerHour; ++step, ++minute) {
            if (tradingDay)
                QuoteMinute(minute);
            sandbox.clock.Advance(kMinuteMs);
            Pump();
        }
        ASSERT_TRUE(PumpUntil([&] { return peers.Count("ClearSettlementGrids") >= settlementsDue; }))
            << "no settlement for day " << settlementsDue;
        for (int index = 0; tradingDay && index < kOrdersPerTradingHour; ++index)
            ASSERT_NO_FATAL_FAILURE(PlaceOrder(index));
        ASSERT_NO_FATAL_FAILURE(Reconnect());
    }

    // Every list of the store against the broker's book, and the account's figures.
    void ExpectListsEqualTheBrokersBook()
    {
        std::vector<_st_Data2_Pos> positions;
        std::vector<PXR9_DATA_ORDER> orders;
        std::vector<PXR9_DATA_DEAL> deals;
        broker.Run([&](sim::TradeService& service) {
            positions = service.Positions(kDemoAccount);
            orders = service.Orders(kDemoAccount);
            deals = service.Deals(kDemoAccount);
        });
        const PositionBook& book = store.Book();
        ASSERT_EQ(positions.size(), book.GetPositions().size());
        EXPECT_EQ(positions.size(), book.GetPositionRows().size());
        for (const _st_Data2_Pos& position : positions) {
            const auto held = book.GetPosition(position.posid);
            ASSERT_TRUE(held) << "position " << position.posid;
            EXPECT_NEAR(position.volume, held->volume, 1e-9);
            EXPECT_NEAR(position.price, held->price, 1e-9);
        }
        ASSERT_EQ(orders.size(), book.GetOrders().size());
        for (const PXR9_DATA_ORDER& order : orders) {
            const auto held = book.GetOrder(order.id);
            ASSERT_TRUE(held) << "order " << order.id;
            EXPECT_NEAR(order.price, held->price, 1e-9);
        }
        ASSERT_EQ(deals.size(), book.GetDealList().size());
        for (std::size_t i = 0; i < deals.size(); ++i)
            EXPECT_EQ(deals[i].id, book.GetDealList()[i]->id) << "deal " << i;
        const sim::AccountFigures figures = broker.Figures();
        EXPECT_NEAR(figures.balance, store.GetAccount().Balance, kCents);
        EXPECT_NEAR(figures.margin, store.m_dMarginTotal, kCents);
    }

    int m_ordersSent = 0;
};

TEST_F(TradingWeekSoak, ListsEqualTheBrokersBookAndNothingPilesUpThroughCompressedTradingTime)
{
    const int days = SoakDays();
    std::int64_t minute = 0;
    ASSERT_NO_FATAL_FAILURE(RunHour(minute, true, 0));
    const HeldResources settled = Held();
    Report(0, settled);
    for (int day = 0; day < days; ++day) {
        const bool tradingDay = day % 7 < 5; // Monday to Friday
        for (int hour = day == 0 ? 1 : 0; hour < kHoursPerDay; ++hour)
            ASSERT_NO_FATAL_FAILURE(RunHour(minute, tradingDay, hour + 1 == kHoursPerDay ? day + 1 : day));
        Report(day + 1, Held());
    }
    ExpectListsEqualTheBrokersBook();
    EXPECT_GE(peers.Count("ClearSettlementGrids"), days);
    EXPECT_EQ(settled, Held());
}

} // namespace
} // namespace pxr9::trading::testing
