// The broker's HTTPS server while a client leaves in the middle of a long answer, or after cutting
// its request short: the thread that writes the answer gives up at once, so the server still stops
// (its pool waits for every thread) and no thread is left writing to a dead connection.

#include "sim/lib/WebServer.h"
#include "testsupport/TestCertificates.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace pxr9::sim {
namespace {

using qkconnect::testing::TestCertificates;

// Far more than the socket buffers hold, so the server is still writing when the client leaves.
constexpr std::size_t kLongAnswerBytes = 32u << 20;

class LongAnswerRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        server.Get("/long", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kLongAnswerBytes, 'x'), "text/plain");
        });
        server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
    }
};

// How the client goes away.
enum class Leaving
{
    AfterItsClosingAlert,         // TLS close_notify, then the socket closes
    WithoutAWord,                 // the socket closes, unread bytes or not
    AfterItsClosingAlertAndReset, // close_notify, then the socket is reset at once
};

struct SslContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// A TLS client that sends a request, perhaps reads the first bytes of the answer, and leaves.
class LeavingClient
{
public:
    explicit LeavingClient(std::uint16_t port)
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0)), m_context(SSL_CTX_new(TLS_client_method()))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (!m_context || ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        m_ssl.reset(SSL_new(m_context.get())); // the test's own certificate: no check wanted here
        m_connected = m_ssl && SSL_set_fd(m_ssl.get(), m_socket) == 1 && SSL_connect(m_ssl.get()) == 1;
    }
    ~LeavingClient() { Close(); }
    LeavingClient(const LeavingClient&) = delete;
    LeavingClient& operator=(const LeavingClient&) = delete;

    bool Send(const std::string& text)
    {
        return m_connected && SSL_write(m_ssl.get(), text.data(), static_cast<int>(text.size())) > 0;
    }

    // The first bytes of the answer; empty when none came.
    std::string ReadTheStart()
    {
        char buffer[4096];
        const int read = m_connected ? SSL_read(m_ssl.get(), buffer, sizeof buffer) : 0;
        return read > 0 ? std::string(buffer, static_cast<std::size_t>(read)) : std::string();
    }

    void Leave(Leaving how)
    {
        if (how != Leaving::WithoutAWord && m_connected)
            SSL_shutdown(m_ssl.get());
        if (how == Leaving::AfterItsClosingAlertAndReset) {
            const linger reset{1, 0};
            ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        Close();
    }

private:
    void Close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    int m_socket;
    std::unique_ptr<SSL_CTX, SslContextFree> m_context;
    std::unique_ptr<SSL, SslFree> m_ssl;
    bool m_connected = false;
};

// Stops the server on a thread of its own and waits for it, generously: a stop that has not
// returned by then never will (a pool thread is stuck), and the test program could not end, so it
// ends here with the reason.
void StopWithinHangGuard(WebServer& server, const std::string& caseName)
{
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([&server, stopped] {
        server.Stop();
        stopped->set_value();
    }).detach();
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED (%s): the web server did not stop: a thread still writes to a client that left\n",
                     caseName.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

class WebServerLeavingClient : public ::testing::Test
{
protected:
    void Start()
    {
        WebServerOptions options;
        options.certificateFile = m_certificates.ServerCertificateFile();
        options.keyFile = m_certificates.ServerKeyFile();
        options.slowDelay = std::chrono::milliseconds(300);
        m_server = std::make_unique<WebServer>(options);
        m_server->Mount(m_routes);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
    }

    const TestCertificates m_certificates{TestCertificates::Naming::SubjectAltName};
    LongAnswerRoutes m_routes;
    std::unique_ptr<WebServer> m_server;
};

TEST_F(WebServerLeavingClient, TheServerStopsAfterAClientLeftDuringALongAnswer)
{
    for (const Leaving how : {Leaving::AfterItsClosingAlert, Leaving::WithoutAWord}) {
        const std::string caseName = how == Leaving::WithoutAWord ? "without a word" : "after its closing alert";
        Start();
        LeavingClient client(m_server->Port());
        ASSERT_TRUE(client.Send("GET /long HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << caseName;
        EXPECT_EQ(client.ReadTheStart().rfind("HTTP/1.1 200", 0), 0u) << caseName;
        client.Leave(how);
        // Time for the server's next writes to meet the closed connection before it is stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        StopWithinHangGuard(*m_server, caseName);
    }
}

// The client's closing alert cuts the body short and its reset follows at once. When the server
// has read the alert before the reset came (in many runs, not all), its refusal goes to a
// connection already reset and a failed write reads as "closed"; either way the server stops.
TEST_F(WebServerLeavingClient, TheServerStopsAfterAnsweringARequestCutShortByAClientThatLeft)
{
    Start();
    m_server->SetFault("/form", WebFault::Slow);
    LeavingClient client(m_server->Port());
    ASSERT_TRUE(client.Send("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\na=b"));
    client.Leave(Leaving::AfterItsClosingAlertAndReset);
    // Time for the slow path's delay, so the server answers before it is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    StopWithinHangGuard(*m_server, "a request cut short");
}

} // namespace
} // namespace pxr9::sim
