#pragma once
// The listening side of the broker's web server: accepts on one port through a GuardedAcceptor (a
// failed accept, the process out of descriptors say, pauses accepting and is logged once, where
// cpp-httplib's own loop retried every millisecond in silence) and hands each connection to the
// server on a thread of a pool, which answers it and closes it.
//
// Threads: accepting runs on the listener's own thread; connections are served on the pool's.

#include "sim/lib/ConnectionLimits.h"
#include "sim/lib/GuardedAcceptor.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class ThreadPool;
}

namespace pxr9::sim {

// What serves the connections a listener accepts.
class IConnectionServer
{
public:
    // Answers one connection and closes its socket. On a thread of the listener's pool.
    virtual void ServeConnection(int socket) = 0;
    // Ends every connection being served, and each served later at once: the listener stops.
    virtual void EndConnections() = 0;

protected:
    ~IConnectionServer() = default;
};

struct WebListenerOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0; // 0: any free port
    std::size_t threads = 24;
    ConnectionLimits limits;
};

class WebListener final
{
public:
    WebListener(WebListenerOptions options, IConnectionServer& server);
    // Stops when still listening.
    ~WebListener();
    WebListener(const WebListener&) = delete;
    WebListener& operator=(const WebListener&) = delete;

    // Binds and starts accepting; false with the reason when the port cannot be bound.
    [[nodiscard]] bool Start(std::string& error);
    // Stops accepting, ends the connections being served and waits until every one is closed.
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return m_port; }

private:
    void Serve(asio::ip::tcp::socket socket);

    const WebListenerOptions m_options;
    IConnectionServer& m_server;
    asio::io_context m_context;
    asio::ip::tcp::acceptor m_acceptor;
    GuardedAcceptor m_accepting;
    std::unique_ptr<httplib::ThreadPool> m_pool;
    std::atomic<std::size_t> m_open{0};
    std::thread m_thread;
    std::uint16_t m_port = 0;
};

} // namespace pxr9::sim
