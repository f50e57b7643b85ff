#pragma once
// The broker's K-line and quote feed: accepts the download libraries' connections, gives each a
// FeedSession, and pushes live quotes to them. Runs on the thread of the io_context it is given;
// every method but the constructor runs there.
//
// Live quotes go out in one of two ways. By interval: every quoteInterval each watched code gets
// one quote. By rate (quotesPerSecond > 0): each 10 ms slice of the wall clock, once over, carries
// its share of the rate (QuoteBursts: bursty, exactly the rate each second), taken in turn from the
// codes any connection watches; a connection with more than liveQueueBytes unsent has its quotes
// held back rather than queued, so a slow reader gets fresh quotes once it catches up and the
// others are not slowed. QuoteStats records what was sent and held back.
//
// History answers are built on a thread of the service's own, so the thread of the io_context
// (which the trade service may share) only sends them.

#include "sim/lib/ConnectionLimits.h"
#include "sim/lib/FeedFault.h"
#include "sim/lib/FeedMarket.h"
#include "sim/lib/FeedSession.h"
#include "sim/lib/GuardedAcceptor.h"
#include "sim/lib/QuoteBursts.h"
#include "sim/lib/QuoteStats.h"
#include "sim/lib/SymbolCatalog.h"
#include "platform/net/IoThread.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pxr9::sim {

struct FeedServiceOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 18003; // 0: any free port
    std::uint64_t seed = 1;
    std::chrono::milliseconds quoteInterval{500};
    std::uint32_t quotesPerSecond = 0;     // 0: by interval
    std::size_t liveQueueBytes = 1u << 20; // by rate: unsent bytes beyond which quotes are held back
    ConnectionLimits limits;
};

class FeedService final
{
public:
    // The catalog must outlive the service.
    FeedService(asio::io_context& context, const SymbolCatalog& catalog, FeedServiceOptions options);
    FeedService(const FeedService&) = delete;
    FeedService& operator=(const FeedService&) = delete;

    // Listens and starts the quote pushes; false with the reason when the port cannot be bound.
    [[nodiscard]] bool Start(std::string& error);
    // Closes the listener and every connection and stops the pushes.
    void Stop();
    void InjectFault(FeedFault fault);
    // While held, the login requests of the history libraries wait unanswered; releasing answers
    // them.
    void HoldHistoryLogins(bool hold);
    // The history feed down, as a second feed server that went away: the history libraries'
    // connections are closed and the port refuses every new connection (the one port serves both
    // libraries), so a history library cannot connect until the feed is back; the connections open
    // meanwhile (the market libraries') stay. Back: the port listens again. Returns false with the
    // reason when the port cannot be listened on again.
    [[nodiscard]] bool SetHistoryFeedDown(bool down, std::string& error);
    // The history requests received from every session.
    [[nodiscard]] std::uint64_t HistoryRequests() const { return m_sessionsState.historyRequests; }

    [[nodiscard]] std::uint16_t Port() const { return m_port; }
    [[nodiscard]] const std::string& BindAddress() const { return m_options.bindAddress; }
    [[nodiscard]] const QuoteStats& Stats() const { return m_stats; }
    void ResetStats() { m_stats.Reset(); }
    [[nodiscard]] const SymbolCatalog& Catalog() const { return m_market.Catalog(); }
    // The code's live quotes carry this price from now on (FeedMarket::Pin).
    void PinPrice(std::int32_t codeId, double price) { m_market.Pin(codeId, price); }

private:
    // Opens the listening socket on the port (0: any free one); false with the reason.
    [[nodiscard]] bool Listen(std::uint16_t port, std::string& error);
    void OnAccepted(asio::ip::tcp::socket socket);
    void CloseIdleSessions();
    void ArmQuoteTimer();
    void PushLiveQuotes();
    void SendDueSlices();
    void SendSlice(std::int64_t slice);
    void Deliver(const MarketInfo& quote, const std::vector<std::shared_ptr<FeedSession>>& sessions,
                 std::size_t maxUnsentBytes);
    [[nodiscard]] std::set<std::int32_t> WatchedCodes() const;
    // The sessions as they are now: a push may close a connection, which removes its session.
    [[nodiscard]] std::vector<std::shared_ptr<FeedSession>> SessionsNow() const;

    const FeedServiceOptions m_options;
    FeedMarket m_market;
    net::IoThread m_history{"pxr9-sim-history"}; // builds from the market: declared after it
    asio::ip::tcp::acceptor m_acceptor;
    GuardedAcceptor m_accepting;
    asio::steady_timer m_quoteTimer;
    FeedSessionsState m_sessionsState; // read by the sessions below, so declared before them
    std::map<std::uint64_t, std::shared_ptr<FeedSession>> m_sessions;
    std::uint64_t m_nextSessionId = 1;
    std::uint16_t m_port = 0;
    bool m_running = false;
    bool m_historyDown = false; // the port refuses connections: the history feed is down
    QuoteStats m_stats;
    std::optional<QuoteBursts> m_bursts;     // by rate only
    std::optional<std::int64_t> m_nextSlice; // the first slice not yet sent
    std::vector<std::int32_t> m_rotation;    // the watched codes the slices take in turn
    std::size_t m_rotationIndex = 0;
};

} // namespace pxr9::sim
