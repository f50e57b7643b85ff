#pragma once
// Measures one server on the io thread: resolves its host once, then makes a number of TCP connect
// attempts in a row, each closed as soon as it connects and abandoned when the time-out passes
// first. Reports once, unless cancelled. A host "0.0.0.0" or port 0 (the lists' defaults for a
// missing entry) counts as never answering without any attempt.

#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace pxr9::pingbench {

struct ProbeSettings
{
    std::chrono::milliseconds timeout{3000};
    int attempts = 3;
};

class ServerProbe final : public std::enable_shared_from_this<ServerProbe>
{
public:
    using Done = std::function<void(const SpeedTestResult& result)>;

    static std::shared_ptr<ServerProbe> Start(asio::io_context& context, const ServerAddress& server,
                                              const ProbeSettings& settings, Done done);

    ServerProbe(asio::io_context& context, const ServerAddress& server, const ProbeSettings& settings, Done done);
    // Abandons the probe; done is not called any more.
    void Cancel();

private:
    void Resolve();
    void OnResolved(const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints);
    void Attempt();
    void OnConnected(const asio::error_code& error);
    void OnAttemptEnded(bool connected);
    void Finish();
    void ArmTimer();

    asio::ip::tcp::resolver m_resolver;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_timer;
    asio::ip::tcp::resolver::results_type m_endpoints;
    const ProbeSettings m_settings;
    SpeedTestResult m_result;
    std::chrono::steady_clock::time_point m_attemptStart;
    std::chrono::milliseconds m_connectedTotal{0};
    Done m_done;
};

} // namespace pxr9::pingbench
