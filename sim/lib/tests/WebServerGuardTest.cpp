// The broker's web server under clients that would hold it: slow clients that trickle a request,
// silent and idle connections, more waiting connections than allowed, and request bodies too large
// or of no declared length. Normal requests beside them keep their answers.

#include "sim/lib/WebServer.h"
#include "sim/lib/tests/ProcessLimits.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::sim {
namespace {

using std::chrono::milliseconds;

class PingRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        server.Get("/ping", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("pong", "text/plain");
        });
        server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
    }
};

// A client on a plain socket that sends what it is told, byte by byte if need be.
class RawHttpClient
{
public:
    explicit RawHttpClient(std::uint16_t port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawHttpClient() { ::close(m_socket); }
    RawHttpClient(const RawHttpClient&) = delete;
    RawHttpClient& operator=(const RawHttpClient&) = delete;

    [[nodiscard]] bool Connected() const { return m_connected; }
    bool Send(const std::string& text) { return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) > 0; }

    // The status code of the answer that starts within the wait; 0 without one.
    int Status(milliseconds wait)
    {
        std::string received;
        while (received.find("\r\n") == std::string::npos) {
            char buffer[512];
            if (!Readable(wait))
                return 0;
            const ssize_t read = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (read <= 0)
                return 0;
            received.append(buffer, static_cast<std::size_t>(read));
        }
        return received.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(received.c_str() + 9) : 0;
    }

    // True once the server has closed the connection (within the wait).
    bool Closed(milliseconds wait)
    {
        char buffer[512];
        while (Readable(wait)) {
            if (::recv(m_socket, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

private:
    bool Readable(milliseconds wait) const
    {
        pollfd watched{m_socket, POLLIN, 0};
        return ::poll(&watched, 1, static_cast<int>(wait.count())) == 1;
    }

    int m_socket;
    bool m_connected = false;
};

class WebServerGuard : public ::testing::Test
{
protected:
    void Start(WebServerLimits limits = {})
    {
        WebServerOptions options;
        options.limits = limits;
        m_server = std::make_unique<WebServer>(options);
        m_server->Mount(m_routes);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
    }

    // A normal client's request, answered within a second or failed.
    bool NormalRequestIsAnswered()
    {
        httplib::Client client("127.0.0.1", m_server->Port());
        client.set_connection_timeout(std::chrono::seconds(1));
        client.set_read_timeout(std::chrono::seconds(1));
        const auto reply = client.Get("/ping");
        return reply && reply->body == "pong";
    }

    PingRoutes m_routes;
    std::unique_ptr<WebServer> m_server;
};

TEST_F(WebServerGuard, EightSlowClientsStopNoNormalRequest)
{
    Start();
    std::vector<std::unique_ptr<RawHttpClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawHttpClient>(m_server->Port()));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send("G");
    }
    // One byte every two seconds from each slow client while normal requests go on for four.
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        const std::string line = "ET /ping HTTP/1.1\r\n";
        for (std::size_t sent = 0; !done && sent < line.size(); ++sent) {
            for (int waited = 0; !done && waited < 2000; waited += 50)
                std::this_thread::sleep_for(milliseconds(50));
            for (const auto& client : slow)
                client->Send(line.substr(sent, 1));
        }
    });
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(NormalRequestIsAnswered()) << "request " << i;
        std::this_thread::sleep_for(milliseconds(500));
    }
    done = true;
    trickle.join();
}

TEST_F(WebServerGuard, ARequestTrickledInIsCutAtTheRequestTimeOut)
{
    WebServerLimits limits;
    limits.requestTimeout = milliseconds(600);
    Start(limits);
    RawHttpClient trickler(m_server->Port());
    const std::string request = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Each byte comes well within the read time-out; the whole would take four seconds.
    std::size_t sent = 0;
    bool closed = false;
    for (; sent < request.size() && !closed; ++sent) {
        trickler.Send(request.substr(sent, 1));
        closed = trickler.Closed(milliseconds(100));
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(sent, request.size()) << "the connection was held for the whole request";
    EXPECT_TRUE(NormalRequestIsAnswered());
}

TEST_F(WebServerGuard, ASilentConnectionIsClosedAfterTheIdleTimeOut)
{
    WebServerLimits limits;
    limits.idleTimeout = milliseconds(300);
    Start(limits);
    RawHttpClient silent(m_server->Port());
    EXPECT_TRUE(silent.Closed(milliseconds(5000)));
}

TEST_F(WebServerGuard, BeyondTheCapTheLongestWaitingConnectionGoes)
{
    WebServerLimits limits;
    limits.maxWaitingConnections = 2;
    limits.idleTimeout = milliseconds(30'000);
    Start(limits);
    RawHttpClient first(m_server->Port());
    ASSERT_TRUE(first.Connected());
    ASSERT_FALSE(first.Closed(milliseconds(200))) << "within the cap it stays";
    RawHttpClient second(m_server->Port());
    ASSERT_FALSE(second.Closed(milliseconds(200)));
    RawHttpClient third(m_server->Port());
    EXPECT_TRUE(first.Closed(milliseconds(5000))) << "the longest waiting";
    second.Send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(second.Status(milliseconds(5000)), 200) << "a newer one is still served";
}

// Each request sends its head only: a refusal must come without the body ever being sent.
TEST_F(WebServerGuard, ABodyIsRefusedByItsDeclaredLengthBeforeItIsRead)
{
    Start();
    const std::string head =
        "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const struct
    {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"64 MB declared", head + "Content-Length: 67108864\r\n\r\n", 413},
        {"64 MB declared, waiting to be asked for it",
         head + "Content-Length: 67108864\r\nExpect: 100-continue\r\n\r\n", 413},
        {"chunked, of no declared length", head + "Transfer-Encoding: chunked\r\n\r\n", 411},
        {"no length at all", head + "\r\n", 411},
        {"a length that is no number", head + "Content-Length: 12abc\r\n\r\n", 400},
        {"a small form, sent whole", head + "Content-Length: 5\r\n\r\na=b&c", 200},
    };
    for (const auto& c : cases) {
        RawHttpClient client(m_server->Port());
        client.Send(c.request);
        EXPECT_EQ(client.Status(milliseconds(3000)), c.status) << c.name;
    }
    EXPECT_TRUE(NormalRequestIsAnswered());
}

// Out of descriptors, cpp-httplib's own accept loop tried again every millisecond and logged
// nothing; the web port now pauses accepting, says so once, and serves the waiting client when
// descriptors are free again.
TEST_F(WebServerGuard, RunningOutOfDescriptorsPausesAcceptingWithOneLogLine)
{
    Start();
    ASSERT_TRUE(NormalRequestIsAnswered());
    StderrCapture log;
    // The client's socket is made first: connecting it needs no further descriptor.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    bool failedWhileStarved = false;
    {
        const DescriptorDrought drought;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_server->Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const std::string request = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const bool sent = connected && ::send(client, request.data(), request.size(), MSG_NOSIGNAL) > 0;
        // Wait for the failed accept, then for several of the paused listener's tries, which log
        // nothing: the window in which the log must keep its one line.
        for (int waited = 0; sent && !failedWhileStarved && waited < 10'000; waited += 20) {
            std::this_thread::sleep_for(milliseconds(20));
            failedWhileStarved = log.CountLines("web: accept failed") > 0;
        }
        std::this_thread::sleep_for(milliseconds(800));
    }
    EXPECT_TRUE(failedWhileStarved);

    pollfd answer{client, POLLIN, 0};
    EXPECT_EQ(1, ::poll(&answer, 1, 10'000)) << "the waiting client is served once descriptors are free";
    char status[12] = {};
    EXPECT_EQ(static_cast<ssize_t>(sizeof status), ::recv(client, status, sizeof status, MSG_WAITALL));
    EXPECT_EQ(std::string(status, sizeof status), "HTTP/1.1 200");
    ::close(client);
    EXPECT_TRUE(NormalRequestIsAnswered());
    log.Restore();
    EXPECT_EQ(1, log.CountLines("web: accept failed"));
    EXPECT_EQ(1, log.CountLines("web: accepting again"));
}

} // namespace
} // namespace pxr9::sim
