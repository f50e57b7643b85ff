#pragma once
// The broker's control channel: a line protocol on a loopback port, so a test in another process
// can drive the broker's faults while the terminal talks to it. Each line is one command of
// FaultControl; each gets one reply line ("ok ..." or "error ..."). A line longer than
// kMaxLineBytes ends the connection. It listens on 127.0.0.1 only, whatever address the services
// use, and accepts through a GuardedAcceptor (a failed accept pauses accepting and is logged once).
// Runs on the services' thread.

#include "sim/lib/GuardedAcceptor.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::sim {

class ControlChannel final
{
public:
    static constexpr std::size_t kMaxLineBytes = 4096;
    // Runs one command line and gives its reply line.
    using LineHandler = std::function<std::string(const std::string& line)>;

    ControlChannel(asio::io_context& context, LineHandler handler);
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // Listens on 127.0.0.1:port (0: a free port); false with the reason when it cannot.
    [[nodiscard]] bool Start(std::uint16_t port, std::string& error);
    // Closes the listener and every connection.
    void Stop();
    [[nodiscard]] std::uint16_t Port() const { return m_port; }

private:
    class Connection;

    void Accepted(asio::ip::tcp::socket socket);
    // The connections still open (closed ones are forgotten here).
    std::size_t OpenCount();

    LineHandler m_handler;
    asio::ip::tcp::acceptor m_acceptor;
    GuardedAcceptor m_accepting;
    std::vector<std::weak_ptr<Connection>> m_connections;
    std::uint16_t m_port = 0;
};

} // namespace pxr9::sim
