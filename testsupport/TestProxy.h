#pragma once
// A tunnelling proxy (HTTP CONNECT or SOCKS5) on 127.0.0.1 and a free port for the tests of the
// gateway connections: it takes one client, records what the client asked and, when it accepts,
// relays the client's bytes to the target port.

#include "outside/qkconnect/ProxyTunnel.h"

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <sys/socket.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::qkconnect::testing {

// A proxy for one client, on threads of its own with blocking sockets: it reads the client's
// tunnel request (HTTP CONNECT or SOCKS5), records it, connects to the gateway and relays bytes.
class TestProxy
{
public:
    enum class Answer
    {
        Accept,
        Refuse,
    };

    TestProxy(PROXY_TYPE kind, std::uint16_t targetPort, Answer answer = Answer::Accept)
        : m_acceptor(m_context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), m_client(m_context),
          m_target(m_context)
    {
        m_server = std::thread([this, kind, targetPort, answer] { Serve(kind, targetPort, answer); });
    }
    ~TestProxy()
    {
        asio::error_code ignored;
        // A proxy still waiting for its client wakes: a listening socket shut down ends its accept.
        ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
        m_acceptor.close(ignored);
        m_client.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_target.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_server.join();
        for (std::thread& relay : m_relays)
            relay.join();
    }

    [[nodiscard]] std::uint16_t Port() const { return m_acceptor.local_endpoint().port(); }
    // What the client asked: the HTTP request, or "user:password host:port" for SOCKS5.
    [[nodiscard]] std::string Request()
    {
        std::lock_guard lock(m_mutex);
        return m_request;
    }

private:
    void Serve(PROXY_TYPE kind, std::uint16_t targetPort, Answer answer)
    {
        asio::error_code error;
        m_acceptor.accept(m_client, error);
        if (error)
            return;
        const bool tunnel = kind == PROXY_TYPE_HTTP ? HttpHandshake(answer) : SocksHandshake();
        if (!tunnel) {
            m_client.close(error);
            return;
        }
        m_target.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), targetPort), error);
        if (error)
            return;
        m_relays.emplace_back([this] { Relay(m_client, m_target); });
        m_relays.emplace_back([this] { Relay(m_target, m_client); });
    }

    bool HttpHandshake(Answer answer)
    {
        std::string request;
        char byte = 0;
        asio::error_code error;
        while (!request.ends_with("\r\n\r\n") && asio::read(m_client, asio::buffer(&byte, 1), error) == 1)
            request.push_back(byte);
        Record(request);
        const std::string reply = answer == Answer::Accept ? "HTTP/1.1 200 Connection established\r\n\r\n"
                                                           : "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
        asio::write(m_client, asio::buffer(reply), error);
        return answer == Answer::Accept && !error;
    }

    bool SocksHandshake()
    {
        asio::error_code error;
        const std::string greeting = Read(2);
        Read(static_cast<unsigned char>(greeting[1]));
        asio::write(m_client, asio::buffer(std::string{5, 2}), error);
        Read(1); // authentication version
        const std::string user = Read(static_cast<unsigned char>(Read(1)[0]));
        const std::string password = Read(static_cast<unsigned char>(Read(1)[0]));
        asio::write(m_client, asio::buffer(std::string{1, 0}), error);
        const std::string head = Read(4);
        std::string host;
        if (head[3] == 1) {
            const std::string address = Read(4);
            host = std::to_string(static_cast<unsigned char>(address[0])) + "." +
                   std::to_string(static_cast<unsigned char>(address[1])) + "." +
                   std::to_string(static_cast<unsigned char>(address[2])) + "." +
                   std::to_string(static_cast<unsigned char>(address[3]));
        } else {
            host = Read(static_cast<unsigned char>(Read(1)[0]));
        }
        const std::string port = Read(2);
        Record(user + ":" + password + " " + host + ":" +
               std::to_string(static_cast<unsigned char>(port[0]) * 256 + static_cast<unsigned char>(port[1])));
        asio::write(m_client, asio::buffer(std::string{5, 0, 0, 1, 0, 0, 0, 0, 0, 0}), error);
        return !error;
    }

    std::string Read(std::size_t count)
    {
        std::string bytes(count, '\0');
        asio::error_code error;
        asio::read(m_client, asio::buffer(bytes), error);
        return error ? std::string(count, '\0') : bytes;
    }

    void Record(std::string request)
    {
        std::lock_guard lock(m_mutex);
        m_request = std::move(request);
    }

    static void Relay(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to)
    {
        char buffer[4096];
        asio::error_code error;
        for (;;) {
            const std::size_t count = from.read_some(asio::buffer(buffer), error);
            if (error || !asio::write(to, asio::buffer(buffer, count), error) || error)
                break;
        }
        to.shutdown(asio::ip::tcp::socket::shutdown_both, error);
    }

    asio::io_context m_context;
    asio::ip::tcp::acceptor m_acceptor;
    asio::ip::tcp::socket m_client;
    asio::ip::tcp::socket m_target;
    std::thread m_server;
    std::vector<std::thread> m_relays;
    std::mutex m_mutex;
    std::string m_request;
};

} // namespace pxr9::qkconnect::testing
