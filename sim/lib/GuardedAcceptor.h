#pragma once
// The accept loop of one listening port of the broker. A failed accept (the process out of
// descriptors, say) pauses accepting for a while instead of retrying at once, and is logged once
// until an accept succeeds again, so the loop neither spins nor floods the log. A connection beyond
// the cap is closed at once and its refusal logged. Runs on the thread of the acceptor's
// io_context; the owner keeps the object alive until the acceptor is closed and Stop() was called.

#include "sim/lib/ConnectionLimits.h"

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace pxr9::sim {

class GuardedAcceptor final
{
public:
    using OpenCount = std::function<std::size_t()>;
    using Accepted = std::function<void(asio::ip::tcp::socket)>;

    // `name` names the port in the log ("feed", "trade", "market"); `openCount` answers how many
    // connections the service holds now.
    GuardedAcceptor(asio::ip::tcp::acceptor& acceptor, std::string name, const ConnectionLimits& limits,
                    OpenCount openCount, Accepted accepted);
    GuardedAcceptor(const GuardedAcceptor&) = delete;
    GuardedAcceptor& operator=(const GuardedAcceptor&) = delete;

    void Start();
    // No accept is started again; a pause in progress ends without accepting.
    void Stop();

private:
    void Accept();
    void OnAccept(const asio::error_code& error, asio::ip::tcp::socket socket);

    asio::ip::tcp::acceptor& m_acceptor;
    const std::string m_name;
    const ConnectionLimits m_limits;
    OpenCount m_openCount;
    Accepted m_accepted;
    asio::steady_timer m_pause;
    bool m_running = false;
    bool m_failureLogged = false;
};

} // namespace pxr9::sim
