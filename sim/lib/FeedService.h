#pragma once
// The broker's K-line and quote feed: accepts the download libraries' connections, gives each a
// FeedSession, and pushes live quotes to them at the configured rate. Runs on the thread of the
// io_context it is given; every method but the constructor runs there.

#include "sim/lib/ConnectionLimits.h"
#include "sim/lib/FeedFault.h"
#include "sim/lib/FeedMarket.h"
#include "sim/lib/FeedSession.h"
#include "sim/lib/GuardedAcceptor.h"
#include "sim/lib/SymbolCatalog.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace pxr9::sim {

struct FeedServiceOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 18003; // 0: any free port
    std::uint64_t seed = 1;
    std::chrono::milliseconds quoteInterval{500};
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

    [[nodiscard]] std::uint16_t Port() const { return m_port; }
    [[nodiscard]] const std::string& BindAddress() const { return m_options.bindAddress; }

private:
    void OnAccepted(asio::ip::tcp::socket socket);
    void CloseIdleSessions();
    void ArmQuoteTimer();
    void PushLiveQuotes();

    const FeedServiceOptions m_options;
    FeedMarket m_market;
    asio::ip::tcp::acceptor m_acceptor;
    GuardedAcceptor m_accepting;
    asio::steady_timer m_quoteTimer;
    std::map<std::uint64_t, std::shared_ptr<FeedSession>> m_sessions;
    std::uint64_t m_nextSessionId = 1;
    std::uint16_t m_port = 0;
    bool m_running = false;
};

} // namespace pxr9::sim
