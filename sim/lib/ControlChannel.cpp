/*
 * Answers text lines over TCP on the loopback address, one reply line for each request line.
 * Accepted sockets become connections that alternate between one read and one write, so replies
 * keep the order of the requests. The pending operation's handler owns its connection, while the
 * channel keeps only weak pointers for counting and closing. Connections refer to the channel's
 * own handler, so the channel must outlive them.
 */
#include "sim/lib/ControlChannel.h"

#include "sim/lib/SimLog.h"

#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <istream>

namespace pxr9::sim {

// One client of the channel: reads a line, writes its reply, reads the next.
class ControlChannel::Connection final : public std::enable_shared_from_this<Connection>
{
public:
    Connection(asio::ip::tcp::socket socket, const LineHandler& handler)
        : m_socket(std::move(socket)), m_handler(handler), m_input(kMaxLineBytes)
    {
    }

    void Start() { ReadLine(); }
    void Close()
    {
        asio::error_code ignored;
        m_socket.close(ignored);
    }

private:
    void ReadLine()
    {
        // Capturing self keeps the connection alive until the read completes; when no operation is
        // started after that, the object goes.
        asio::async_read_until(
            m_socket, m_input, '\n',
            [self = shared_from_this()](const asio::error_code& error, std::size_t) { self->OnLine(error); });
    }

    void OnLine(const asio::error_code& error)
    {
        if (error) {
            // The buffer is capped at kMaxLineBytes, and Asio reports not_found when it fills
            // without a newline.
            if (error == asio::error::not_found)
                SimLog("control: a line longer than " + std::to_string(kMaxLineBytes) + " bytes, connection closed");
            Close();
            return;
        }
        std::istream stream(&m_input);
        std::string line;
        // A read may bring in more than one line; the rest stays in m_input and serves the next
        // ReadLine without waiting for the socket.
        std::getline(stream, line);
        // The reply is a member because the asynchronous write needs its bytes until it completes;
        // the next line is read only afterwards.
        m_reply = m_handler(line) + "\n";
        asio::async_write(m_socket, asio::buffer(m_reply),
                          [self = shared_from_this()](const asio::error_code& writeError, std::size_t) {
                              if (writeError)
                                  self->Close();
                              else
                                  self->ReadLine();
                          });
    }

    asio::ip::tcp::socket m_socket;
    const LineHandler& m_handler;
    asio::streambuf m_input;
    std::string m_reply;
};

ControlChannel::ControlChannel(asio::io_context& context, LineHandler handler)
    : m_handler(std::move(handler)), m_acceptor(context),
      m_accepting(
          m_acceptor, "control", ConnectionLimits{}, [this] { return OpenCount(); },
          [this](asio::ip::tcp::socket socket) { Accepted(std::move(socket)); })
{
}

bool ControlChannel::Start(std::uint16_t port, std::string& error)
{
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    asio::error_code failure;
    m_acceptor.open(endpoint.protocol(), failure);
    if (!failure)
        m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), failure);
    // Each step runs only if those before it succeeded, so failure keeps the first error.
    if (!failure)
        m_acceptor.bind(endpoint, failure);
    if (!failure)
        m_acceptor.listen(asio::socket_base::max_listen_connections, failure);
    if (failure) {
        error = "cannot listen for control on 127.0.0.1:" + std::to_string(port) + ": " + failure.message();
        return false;
    }
    // Asked from the socket because port 0 lets the system choose a free one.
    m_port = m_acceptor.local_endpoint().port();
    m_accepting.Start();
    return true;
}

void ControlChannel::Stop()
{
    m_accepting.Stop();
    asio::error_code ignored;
    m_acceptor.close(ignored);
    for (const std::weak_ptr<Connection>& held : m_connections) {
        // Closing cancels the pending operation, whose handler then runs with an error and
        // releases the connection.
        if (const auto connection = held.lock())
            connection->Close();
    }
    m_connections.clear();
}

std::size_t ControlChannel::OpenCount()
{
    // Ended connections are removed here, when the count is asked for.
    std::erase_if(m_connections, [](const std::weak_ptr<Connection>& held) { return held.expired(); });
    return m_connections.size();
}

void ControlChannel::Accepted(asio::ip::tcp::socket socket)
{
    auto connection = std::make_shared<Connection>(std::move(socket), m_handler);
    m_connections.push_back(connection);
    connection->Start();
}

} // namespace pxr9::sim
