// A web call's reply is held in memory up to its bound, counted as the bytes arrive: a reply that
// declares no length (chunked) was read whole before it was refused, however large it was.

#include "foundation/WebCall.h"

#include "testsupport/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>

namespace pxr9::foundation {
namespace {

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kChunk = 64 * 1024;

// Serves "/chunked?bytes=N" in chunks of no declared length and "/declared?bytes=N" with its length,
// counting the body bytes the server got to send.
class ReplyServer
{
public:
    ReplyServer()
    {
        m_server.Server().Get("/chunked", [this](const httplib::Request& request, httplib::Response& response) {
            const std::size_t total = std::stoull(request.get_param_value("bytes"));
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this, total](std::size_t offset, httplib::DataSink& sink) {
                                                      if (offset >= total) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      const std::string chunk(std::min(kChunk, total - offset), 'x');
                                                      if (!sink.write(chunk.data(), chunk.size()))
                                                          return false;
                                                      m_sent += chunk.size();
                                                      return true;
                                                  });
        });
        m_server.Server().Get("/declared", [this](const httplib::Request& request, httplib::Response& response) {
            const std::size_t total = std::stoull(request.get_param_value("bytes"));
            response.set_content(std::string(total, 'x'), "application/octet-stream");
            m_sent += total;
        });
        m_server.Start();
    }

    [[nodiscard]] std::string Url(const std::string& path) const { return m_server.Url(path); }
    [[nodiscard]] std::size_t Sent() const { return m_sent; }

private:
    std::atomic<std::size_t> m_sent = 0; // outlives the server's threads
    testing::LocalHttpServer m_server{testing::LocalHttpServer::Scheme::Http};
};

TEST(WebCall, AReplyIsBoundedAsItArrivesWithOrWithoutADeclaredLength)
{
    const struct
    {
        const char* name;
        const char* path;
        std::size_t bytes;
        std::size_t bound;
        bool taken;
        std::size_t mostSent; // what the server may get to send before the client stops it
    } cases[] = {
        {"chunked, at the bound", "/chunked", 1000, 1000, true, 1000},
        {"chunked, one byte past it", "/chunked", 1001, 1000, false, 1001},
        {"chunked, 1 MiB under the default 8 MiB", "/chunked", kMiB, 8 * kMiB, true, kMiB},
        {"chunked, 96 MiB against the default 8 MiB", "/chunked", 96 * kMiB, 8 * kMiB, false, 32 * kMiB},
        {"declared, one byte past the bound", "/declared", 1001, 1000, false, 1001},
    };
    for (const auto& c : cases) {
        ReplyServer server;
        WebCallOptions options;
        options.timeout = std::chrono::milliseconds(20'000);
        options.maxReplyBytes = c.bound;
        const WebCallResult result = WebCall(server.Url(c.path) + "?bytes=" + std::to_string(c.bytes), options);
        if (c.taken) {
            EXPECT_TRUE(result.Ok()) << c.name << ": " << result.FailureCode();
            EXPECT_EQ(result.body.size(), c.bytes) << c.name;
        } else {
            EXPECT_EQ(result.transport, CURLE_FILESIZE_EXCEEDED) << c.name;
            EXPECT_TRUE(result.body.empty()) << c.name;
        }
        EXPECT_LE(server.Sent(), c.mostSent) << c.name << ": the client read on past its bound";
    }
}

} // namespace
} // namespace pxr9::foundation
