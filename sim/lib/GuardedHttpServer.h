#pragma once
// cpp-httplib's server with guards against clients that would hold it: every connection runs over
// a WebConnection (a TLS handshake and each request must arrive whole within the request time-out,
// each read and write waits at most its own time-out, a connection waits for its next request at
// most the idle time-out), at most a few connections wait for a request at once (WebConnectionGate),
// and a request body is refused by its declared length before any of it is read: over the limit 413,
// without a declared length 411 (a body read to its end could be of any size). TLS when a
// certificate and key are given, plain HTTP otherwise.
//
// cpp-httplib parses and routes each request; a WebListener accepts the connections and hands each
// to ServeConnection on a thread of its pool, which has room for more connections than may wait, so
// requests that come whole always find a thread.

#include "sim/lib/WebConnectionGate.h"
#include "sim/lib/WebListener.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace pxr9::sim {

struct WebServerLimits
{
    std::chrono::milliseconds requestTimeout{10'000}; // a request (or a TLS handshake) arrives whole
    std::chrono::milliseconds readTimeout{5'000};     // one wait for the client's next bytes
    std::chrono::milliseconds writeTimeout{5'000};    // one wait for room to send
    std::chrono::milliseconds idleTimeout{5'000};     // a kept-alive connection waits for its next request
    std::size_t maxWaitingConnections = 8;
    // The largest request body: the broker's forms and documents are a few kilobytes.
    std::size_t maxBodyBytes = 1 << 20;
};

class GuardedHttpServer final : public httplib::Server, public IConnectionServer
{
public:
    // Plain HTTP when both files are empty.
    GuardedHttpServer(const std::string& certificateFile, const std::string& keyFile, WebServerLimits limits);

    // False when TLS was asked for and the certificate or key could not be loaded.
    [[nodiscard]] bool is_valid() const override;
    // The check every request passes first, after the body limit (one filter; a later call replaces it).
    void SetRequestFilter(HandlerWithResponse filter) { m_filter = std::move(filter); }
    void ServeConnection(int socket) override;
    void EndConnections() override;

    // The status a request is refused with for its body (413 too large, 411 no declared length,
    // 400 an unreadable length); 0 when it is taken.
    [[nodiscard]] int BodyRefusal(const httplib::Request& request) const;

private:
    struct SslContextFree
    {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };

    // Answers the connection's requests until it closes, idles, fails or its body is refused.
    void Serve(class WebConnection& connection, WebConnectionGate::Pass& pass);
    HandlerResponse Filter(const httplib::Request& request, httplib::Response& response);

    const bool m_secure;
    std::unique_ptr<SSL_CTX, SslContextFree> m_tls;
    const WebServerLimits m_limits;
    WebConnectionGate m_gate;
    std::atomic<bool> m_ending{false};
    HandlerWithResponse m_filter;
};

} // namespace pxr9::sim
