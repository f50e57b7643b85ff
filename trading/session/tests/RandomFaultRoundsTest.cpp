// A seeded, bounded run of rounds against pxr9-sim as a process: each round sends random orders
// (market, pending, close, cancel) and moves the prices, under one random fault of the broker
// (held, doubled, lost or split answers, a stall, a dropped channel, a kick-out, a late reload).
// After every round the trade store's rows, product totals and account figures must equal the
// broker's book. PXR9_FAULT_SEED and PXR9_FAULT_ROUNDS choose another run; the totals are printed.

#include "testsupport/OutsideBroker.h"

#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace pxr9::trading::session::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;
using qkconnect::kOrderStop;

// A fixed default seed starts the generator from the same state in each run, so a failure seen
// without any setting can be tried again by simply running the test again.
constexpr std::uint32_t kDefaultSeed = 20261214;
constexpr int kDefaultRounds = 40;
// Rounds stop being started after this much real time, whatever their number.
constexpr auto kTimeBudget = std::chrono::seconds(150);

// The values index kFaultNames, so a new fault needs its name at the same position there and its
// own case in RunRound. Count must stay last: it sizes the name array and is the exclusive upper
// bound of the random choice.
enum class Fault
{
    None,
    HeldAnswers,
    DoubledAnswers,
    SplitFrames,
    StalledChannel,
    DroppedChannel,
    LostAnswerAndReload,
    LateAnswersAfterReload,
    KickOut,
    Count,
};

// Must keep the order of Fault. Too many names do not compile, but one too few leaves a null
// pointer at the end, which cannot become the std::string key of the fault totals.
constexpr std::array<const char*, static_cast<std::size_t>(Fault::Count)> kFaultNames = {
    "none",
    "held answers",
    "doubled answers",
    "split frames",
    "stalled channel",
    "dropped channel",
    "lost answer + reload",
    "late answers after reload",
    "kick-out",
};

// The wide name goes into the terminal's orders; the narrow code goes into the broker's quote
// commands and is compared with the code of a position row. The ask is not stored: it is always
// bid plus spread, so a price move changes the bid alone.
struct Instrument
{
    const wchar_t* name;
    const char* code;
    double bid;
    double spread;
    double step; // largest price move of a round
    int digits;
};

// Unset and empty both give the fallback. Text that does not start with a number gives 0, and 0
// rounds makes the test fail at its last check.
unsigned EnvironmentNumber(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// One generator makes the random choices, so the sequence of draws is part of what a seed
// reproduces. Adding, removing or reordering a draw changes the rest of the run for the same seed.
class RandomFaultRounds : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        m_random.seed(m_seed);
    }

    // Gives an index from 0 to count - 1. The count must be at least 1, because 0 - 1 wraps round
    // to the largest size_t; callers therefore check for an empty book first.
    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    // Pick(5) gives 0 to 4, so the volume is 0.01 to 0.05 lots.
    double Lots() { return 0.01 * static_cast<double>(1 + Pick(5)); }

    // With 5 digits 1.100034 becomes 110003.4, rounds to 110003 and comes back as 1.10003.
    static double Round(double price, int digits)
    {
        const double scale = std::pow(10.0, digits);
        return std::round(price * scale) / scale;
    }

    // For the starting EURUSD values the command is "quote EURUSD 1.10000 1.10020".
    void Quote(Instrument& instrument)
    {
        char command[96];
        std::snprintf(command, sizeof command, "quote %s %.*f %.*f", instrument.code, instrument.digits, instrument.bid,
                      instrument.digits, instrument.bid + instrument.spread);
        Control(command);
    }

    // One of six equally likely draws: two stand for a market order, one each for a close, a
    // pending order, a cancel and a price move. A close or cancel that finds nothing open does
    // nothing and is not counted.
    void RandomAction()
    {
        Instrument& instrument = m_instruments[Pick(m_instruments.size())];
        const auto direction = static_cast<std::uint8_t>(1 + Pick(2));
        const PositionBook& book = CTradeData::GetInstance()->Book();
        switch (Pick(6)) {
        case 0:
        case 1:
            SendOrder({instrument.name, direction, kOrderMarket, Lots()}, kRequestMarketOrder);
            ++m_counts["market orders"];
            return;
        case 2: {
            if (book.GetPositionRows().empty())
                return;
            auto row = book.GetPositionRows().begin();
            std::advance(row, static_cast<std::ptrdiff_t>(Pick(book.GetPositionRows().size())));
            const PXR9_CHICANG_INDENT& position = row->second->row;
            // From 0.02 lots up, half of the closes are partial: a position of 0.03 either loses
            // 0.01 or is closed whole. A position of 0.01 is always closed whole and makes no
            // extra draw.
            const double lots = position.lots >= 0.02 && Pick(2) == 0 ? 0.01 : position.lots;
            const std::string code = position.code.Get();
            // The position's own code decides the instrument here, not the one drawn at the top.
            const auto traded = std::find_if(m_instruments.begin(), m_instruments.end(),
                                             [&](const Instrument& known) { return code == known.code; });
            ASSERT_NE(traded, m_instruments.end()) << "a row of " << code;
            // A close is sent in the opposite direction of its position, 1 for a position of 2 and
            // otherwise 2, and the row's key, read as a number, says which position it is for.
            SendOrder({traded->name, static_cast<std::uint8_t>(position.dir == 2 ? 1 : 2), kOrderClose, lots, 0,
                       static_cast<std::uint32_t>(std::stoul(row->first.ToUtf8()))},
                      kRequestClosePosition);
            ++m_counts["closes"];
            return;
        }
        case 3: {
            const bool limit = Pick(2) == 0;
            // For XAUUSD the distance is 1.0 to 7.5. With bid 2000.00, ask 2000.50 and distance 3,
            // a buy limit lies at 1997.50, a buy stop at 2003.50, a sell limit at 2003.00 and a
            // sell stop at 1997.00.
            const double distance = instrument.step * Uniform(0.2, 1.5);
            const double ask = instrument.bid + instrument.spread;
            // Buy limits below the ask and buy stops above it; sells the other way round from the bid.
            const double price = direction == 1 ? (limit ? ask - distance : ask + distance)
                                                : (limit ? instrument.bid + distance : instrument.bid - distance);
            SendOrder(
                {instrument.name, direction, limit ? kOrderLimit : kOrderStop, Lots(), Round(price, instrument.digits)},
                kRequestPendingOrder);
            ++m_counts["pending orders"];
            return;
        }
        case 4: {
            if (book.GetOrders().empty())
                return;
            auto order = book.GetOrders().begin();
            std::advance(order, static_cast<std::ptrdiff_t>(Pick(book.GetOrders().size())));
            CancelOrder(order->first);
            ++m_counts["cancels"];
            return;
        }
        default:
            // Rounding keeps the stored bid equal to the one printed in the quote command, so
            // pending prices are worked out from what the broker was told.
            instrument.bid = Round(instrument.bid + Uniform(-instrument.step, instrument.step), instrument.digits);
            Quote(instrument);
            ++m_counts["price moves"];
            return;
        }
    }

    void RandomActions()
    {
        const std::size_t count = 1 + Pick(4);
        for (std::size_t i = 0; i < count; ++i) {
            RandomAction();
            // The terminal handles what came so far, as its UI thread would between clicks.
            Settle();
        }
    }

    // Waits for the next hand-over of the trade side (a new login loaded).
    void WaitForHandOver(int before, const char* why)
    {
        // The caller reads the counter before it triggers the new login, so a hand-over that
        // finishes before this wait starts still counts. A time-out fails the test but lets the
        // round go on.
        EXPECT_TRUE(PumpUntil([&] { return HandOvers() > before; }, std::chrono::seconds(15)))
            << "no new login after " << why;
    }

    void Reload()
    {
        const int before = HandOvers();
        Advance(61'000, 1'000); // the order windows' time-out
        RequestAllIndentList();
        WaitForHandOver(before, "a reload");
    }

    // Puts the broker under the fault, lets the terminal act and lifts the fault again, so the
    // caller compares the books with the broker back to normal. A failed ASSERT leaves early
    // without the final clear.
    void RunRound(Fault fault)
    {
        switch (fault) {
        case Fault::None:
            RandomActions();
            break;
        case Fault::HeldAnswers:
            Control("answers hold");
            RandomActions();
            Control("answers release");
            break;
        case Fault::DoubledAnswers:
            Control("answers duplicate " + std::to_string(1 + Pick(3)));
            RandomActions();
            break;
        case Fault::SplitFrames:
            Control("trade split " + std::to_string(1 + Pick(16)));
            RandomActions();
            break;
        case Fault::StalledChannel:
            Control("trade stall");
            RandomActions();
            Control("clear");
            break;
        case Fault::DroppedChannel: {
            RandomActions();
            const int before = HandOvers();
            Control("trade drop");
            // The terminal must have noticed the loss before time moves on, as its countdown only
            // runs once the channel is down.
            ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) != kChannelLoggedIn; }));
            Advance(13'000, 1'000); // the reconnection countdown
            WaitForHandOver(before, "a dropped channel");
            break;
        }
        case Fault::LostAnswerAndReload:
            Control("answers drop");
            RandomActions();
            // The dropped answers do not come later, so the store has to learn of these orders
            // from the reload.
            Reload();
            break;
        case Fault::LateAnswersAfterReload:
            Control("answers hold");
            RandomActions();
            Reload();
            // Released only after the new login, so the answers to the old orders meet a store
            // that was already loaded afresh.
            Control("answers release");
            break;
        case Fault::KickOut: {
            RandomActions();
            const int before = HandOvers();
            Control("kick " + std::to_string(kAccountId) + " 1");
            ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().IsKickedOut(); }));
            // After a kick-out the way back is the reconnect message, not the passing of time as
            // for a dropped channel.
            ASSERT_TRUE(Dialog().IsReconnectButtonShown());
            ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_RECONNECT, 0, 0);
            WaitForHandOver(before, "a kick-out");
            break;
        }
        case Fault::Count:
            break;
        }
        Control("clear");
    }

    // Both settings are read while the fixture is constructed, before SetUp seeds the generator.
    const unsigned m_seed = EnvironmentNumber("PXR9_FAULT_SEED", kDefaultSeed);
    const int m_rounds = static_cast<int>(EnvironmentNumber("PXR9_FAULT_ROUNDS", kDefaultRounds));
    std::mt19937 m_random;
    std::array<Instrument, 2> m_instruments = {
        Instrument{L"XAUUSD", "XAUUSD", 2000.00, 0.50, 5.0, 2},
        Instrument{L"EURUSD", "EURUSD", 1.10000, 0.00020, 0.0050, 5},
    };
    std::map<std::string, int> m_counts;
};

TEST_F(RandomFaultRounds, TheStoreEqualsTheBrokersBookAfterEveryRound)
{
    LoginAndLoadDataHub();
    // Gives the broker the same starting prices as m_instruments, from which the pending prices
    // are reckoned.
    for (Instrument& instrument : m_instruments)
        Quote(instrument);
    const auto started = std::chrono::steady_clock::now();
    std::map<std::string, int> faults;
    int rounds = 0;
    int mismatched = 0;
    // The time budget is checked between rounds only; a round that has begun is finished.
    for (; rounds < m_rounds && std::chrono::steady_clock::now() - started < kTimeBudget; ++rounds) {
        const auto fault = static_cast<Fault>(Pick(static_cast<std::size_t>(Fault::Count)));
        ++faults[kFaultNames[static_cast<std::size_t>(fault)]];
        RunRound(fault);
        // An ASSERT in a helper returns from that helper alone, so the loop has to look for the
        // failure itself. A mere mismatch does not stop it, and later rounds still run.
        if (HasFatalFailure())
            break;
        const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
        if (!differences.empty())
            ++mismatched;
        EXPECT_TRUE(differences.empty()) << "seed " << m_seed << ", round " << rounds << " ("
                                         << kFaultNames[static_cast<std::size_t>(fault)] << "):\n"
                                         << Lines(differences);
    }
    const BrokerBook book = Book();
    std::printf("random fault rounds: seed %u, %d rounds in %.1f s, %d mismatched; %zu positions and %zu pending "
                "orders open at the end\n",
                m_seed, rounds, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                mismatched, book.positions.size(), book.orderIds.size());
    for (const auto& [name, count] : m_counts)
        std::printf("  %-28s %d\n", name.c_str(), count);
    for (const auto& [name, count] : faults)
        std::printf("  fault %-22s %d rounds\n", name.c_str(), count);
    std::printf("  broker: %s order requests, %s logins\n", Control("count order-request").c_str(),
                Control("count trade-login").c_str());
    // Without this a run of no rounds would pass although nothing was compared.
    EXPECT_GT(rounds, 0);
}

} // namespace
} // namespace pxr9::trading::session::testing
