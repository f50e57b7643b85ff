/*
 * Times TCP connects to one server as a chain of asynchronous steps: resolve, connect, close, and
 * connect again until the attempts are used up. Each handler holds a shared pointer to the probe,
 * which keeps it alive while an operation is pending. One timer is armed afresh for every step and
 * ends a late one by cancelling the lookup or closing the socket. An empty done callback marks a
 * probe that was cancelled or has already reported.
 */
#include "outside/pingbench/ServerProbe.h"

#include <asio/connect.hpp>

#include <algorithm>
#include <utility>

namespace pxr9::pingbench {

std::shared_ptr<ServerProbe> ServerProbe::Start(asio::io_context& context, const ServerAddress& server,
                                                const ProbeSettings& settings, Done done)
{
    auto probe = std::make_shared<ServerProbe>(context, server, settings, std::move(done));
    // Resolve uses shared_from_this, so it can run only once make_shared has returned and not from
    // the constructor.
    probe->Resolve();
    return probe;
}

ServerProbe::ServerProbe(asio::io_context& context, const ServerAddress& server, const ProbeSettings& settings,
                         Done done)
    : m_resolver(context), m_socket(context),
      m_timer(context), m_settings{settings.timeout, std::max(settings.attempts, 1)}, m_done(std::move(done))
{
    m_result.host = server.host;
    m_result.port = server.port;
}

void ServerProbe::Cancel()
{
    // Cleared first, because the cancelled operations still run their handlers, which check it and
    // stop.
    m_done = nullptr;
    m_resolver.cancel();
    m_timer.cancel();
    asio::error_code ignored;
    m_socket.close(ignored);
}

void ServerProbe::ArmTimer()
{
    m_timer.expires_after(m_settings.timeout);
    m_timer.async_wait([self = shared_from_this()](const asio::error_code& error) {
        if (error) {
            return; // cancelled: the step finished in time
        }
        self->m_resolver.cancel();
        asio::error_code ignored;
        self->m_socket.close(ignored); // the pending connect ends with operation_aborted
    });
}

void ServerProbe::Resolve()
{
    if (m_result.port == 0 || m_result.host.IsEmpty() || m_result.host == L"0.0.0.0") {
        // Reported as 0 of all attempts, though none is made. Finish runs inside Start here, so
        // the callback can arrive before Start returns.
        m_result.countB = static_cast<std::uint32_t>(m_settings.attempts);
        Finish();
        return;
    }
    ArmTimer();
    m_resolver.async_resolve(m_result.host.ToUtf8(), std::to_string(m_result.port),
                             [self = shared_from_this()](const asio::error_code& error,
                                                         const asio::ip::tcp::resolver::results_type& endpoints) {
                                 self->OnResolved(error, endpoints);
                             });
}

void ServerProbe::OnResolved(const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints)
{
    m_timer.cancel();
    if (!m_done) {
        return;
    }
    if (error || endpoints.empty()) {
        // A host that does not resolve answers none of the attempts.
        m_result.countB = static_cast<std::uint32_t>(m_settings.attempts);
        Finish();
        return;
    }
    m_endpoints = endpoints;
    Attempt();
}

void ServerProbe::Attempt()
{
    m_attemptStart = std::chrono::steady_clock::now();
    ArmTimer();
    // One attempt tries the resolved addresses in turn until one connects, and the single timer
    // covers them all.
    asio::async_connect(m_socket, m_endpoints,
                        [self = shared_from_this()](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
                            self->OnConnected(error);
                        });
}

void ServerProbe::OnConnected(const asio::error_code& error)
{
    m_timer.cancel();
    if (!m_done) {
        return;
    }
    if (!error) {
        m_connectedTotal +=
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_attemptStart);
    }
    asio::error_code ignored;
    m_socket.close(ignored);
    OnAttemptEnded(!error);
}

void ServerProbe::OnAttemptEnded(bool connected)
{
    ++m_result.countB;
    if (connected) {
        ++m_result.countA;
    }
    // With 3 attempts, countB reaches 1 and 2 and starts another attempt; at 3 the probe finishes.
    // Failed attempts count too.
    if (m_result.countB < static_cast<std::uint32_t>(m_settings.attempts)) {
        Attempt();
        return;
    }
    Finish();
}

void ServerProbe::Finish()
{
    if (m_result.countA > 0) {
        m_result.status = 1;
        // Integer mean over the connected attempts: 30 ms and 41 ms give 71 / 2 = 35. Failed
        // attempts do not enter the delay.
        m_result.delay = static_cast<std::uint32_t>(m_connectedTotal.count()) / m_result.countA;
    } else {
        m_result.delay = kPingbenchNoAnswerDelayMs;
    }
    // The callback is taken out before it is called, so a second Finish reports nothing.
    if (Done done = std::exchange(m_done, nullptr)) {
        done(m_result);
    }
}

} // namespace pxr9::pingbench
