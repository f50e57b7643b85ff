// One connection of the broker's web server when the client has gone: a write ends at once with a
// failure (-1), never with "nothing sent" (0), which the HTTP library would answer by writing again
// for ever.

#include "sim/lib/WebConnection.h"
#include "testsupport/TestCertificates.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace pxr9::sim {
namespace {

using qkconnect::testing::TestCertificates;

struct SslContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslContextPtr = std::unique_ptr<SSL_CTX, SslContextFree>;
using SslPtr = std::unique_ptr<SSL, SslFree>;

class Socket
{
public:
    explicit Socket(int handle = -1) : m_handle(handle) {}
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    [[nodiscard]] int Handle() const { return m_handle; }
    void Close()
    {
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = -1;
    }

private:
    int m_handle;
};

// How the client goes away.
enum class Leaving
{
    AfterItsClosingAlert, // TLS close_notify (read by the server), then the socket closes
    WithoutAWord,         // the socket is reset at once
};

// A loopback connection: the server's end as a WebConnection over TLS, the client's end as a
// blocking OpenSSL client.
class WebConnectionToALeavingClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Socket listener(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(0, ::bind(listener.Handle(), reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, ::listen(listener.Handle(), 1));
        ASSERT_EQ(0, ::getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&address), &length));
        m_client = std::make_unique<Socket>(::socket(AF_INET, SOCK_STREAM, 0));
        ASSERT_EQ(0, ::connect(m_client->Handle(), reinterpret_cast<sockaddr*>(&address), sizeof address));
        m_server = std::make_unique<Socket>(::accept(listener.Handle(), nullptr, nullptr));
        ASSERT_GE(m_server->Handle(), 0);
        ::fcntl(m_server->Handle(), F_SETFL, ::fcntl(m_server->Handle(), F_GETFL, 0) | O_NONBLOCK);

        ASSERT_TRUE(m_serverContext && m_clientContext);
        ASSERT_EQ(1, SSL_CTX_use_certificate_chain_file(m_serverContext.get(),
                                                        m_certificates.ServerCertificateFile().c_str()));
        ASSERT_EQ(1, SSL_CTX_use_PrivateKey_file(m_serverContext.get(), m_certificates.ServerKeyFile().c_str(),
                                                 SSL_FILETYPE_PEM));
        m_serverSsl.reset(SSL_new(m_serverContext.get()));
        m_clientSsl.reset(SSL_new(m_clientContext.get())); // the test's own certificate: no check wanted
        ASSERT_EQ(1, SSL_set_fd(m_serverSsl.get(), m_server->Handle()));
        ASSERT_EQ(1, SSL_set_fd(m_clientSsl.get(), m_client->Handle()));
        m_connection =
            std::make_unique<WebConnection>(m_server->Handle(), m_serverSsl.get(), WebConnection::Timeouts{}, nullptr);
        m_connection->SetReadDeadline(WebConnection::Clock::now() + std::chrono::seconds(20));
        auto connected = std::async(std::launch::async, [this] { return SSL_connect(m_clientSsl.get()); });
        ASSERT_TRUE(m_connection->Handshake());
        ASSERT_EQ(1, connected.get());
    }

    void Leave(Leaving how)
    {
        if (how == Leaving::AfterItsClosingAlert) {
            SSL_shutdown(m_clientSsl.get());
            char byte = 0;
            ASSERT_EQ(0, m_connection->read(&byte, 1)) << "the server reads the closing alert";
        }
        // Unread bytes (the server's session tickets at least) make the close a reset.
        const linger reset{1, 0};
        ::setsockopt(m_client->Handle(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        m_client->Close();
    }

    // Writes until a write does not succeed (the reset may take a moment to arrive) and returns
    // that write's result.
    ssize_t WriteUntilRefused()
    {
        const std::string record(1024, 'x');
        ssize_t written = 1;
        for (int tries = 0; tries < 500 && written > 0; ++tries) {
            written = m_connection->write(record.data(), record.size());
            if (written > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return written;
    }

    const TestCertificates m_certificates{TestCertificates::Naming::SubjectAltName};
    SslContextPtr m_serverContext{SSL_CTX_new(TLS_server_method())};
    SslContextPtr m_clientContext{SSL_CTX_new(TLS_client_method())};
    std::unique_ptr<Socket> m_client;
    std::unique_ptr<Socket> m_server;
    SslPtr m_serverSsl;
    SslPtr m_clientSsl;
    std::unique_ptr<WebConnection> m_connection;
};

TEST_F(WebConnectionToALeavingClient, AWriteAfterTheClientLeftFails)
{
    Leave(Leaving::WithoutAWord);
    EXPECT_EQ(-1, WriteUntilRefused());
    EXPECT_FALSE(m_connection->is_writable()) << "a reset socket has no room to write into";
}

// After the closing alert a failed SSL_write reads as "closed"; it must still be a failure.
TEST_F(WebConnectionToALeavingClient, AWriteAfterTheClientsClosingAlertAndLeavingFails)
{
    Leave(Leaving::AfterItsClosingAlert);
    EXPECT_EQ(-1, WriteUntilRefused());
}

} // namespace
} // namespace pxr9::sim
