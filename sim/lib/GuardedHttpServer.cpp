/*
 * Serves the sockets handed to ServeConnection, over TLS or plain: a handshake, then Serve's loop
 * of waiting for input and letting cpp-httplib process one request. BodyRefusal judges the
 * declared body length at three points: before "100 Continue", ahead of routing, and in Serve,
 * which then ends the connection. EndConnections stops the loops through m_ending and the gate
 * that the connections share.
 */
#include "sim/lib/GuardedHttpServer.h"

#include "sim/lib/WebConnection.h"

#include <openssl/err.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

namespace pxr9::sim {
namespace {

struct SslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// Returns null when any step fails. The key check comes last because it compares the key with the
// certificate loaded before it.
SSL_CTX* LoadTls(const std::string& certificateFile, const std::string& keyFile)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
        SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) == 1 &&
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_check_private_key(context) == 1)
        return context;
    // SSL_CTX_free accepts null, so a failed SSL_CTX_new can take this path too.
    SSL_CTX_free(context);
    return nullptr;
}

// Methods whose requests cpp-httplib reads a body for.
bool CarriesBody(const std::string& method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

void SetNonBlocking(int socket)
{
    // F_SETFL replaces the whole flag set, so the current flags are read first and kept.
    const int flags = ::fcntl(socket, F_GETFL, 0);
    ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

GuardedHttpServer::GuardedHttpServer(const std::string& certificateFile, const std::string& keyFile,
                                     WebServerLimits limits)
    : m_secure(!certificateFile.empty() || !keyFile.empty()),
      m_tls(m_secure ? LoadTls(certificateFile, keyFile) : nullptr), m_limits(limits),
      m_gate(limits.maxWaitingConnections)
{
    set_payload_max_length(m_limits.maxBodyBytes);
    set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) { return Filter(request, response); });
    // A client that waits for "100 Continue" before its body hears the refusal in its place.
    set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        const int refusal = BodyRefusal(request);
        response.status = refusal;
        return refusal == 0 ? 100 : refusal;
    });
}

bool GuardedHttpServer::is_valid() const
{
    // A null m_tls means either plain HTTP by choice or a failed load; m_secure tells them apart.
    return !m_secure || m_tls != nullptr;
}

int GuardedHttpServer::BodyRefusal(const httplib::Request& request) const
{
    if (!CarriesBody(request.method))
        return 0;
    // Transfer-Encoding is refused even beside a Content-Length, since the declared length would
    // then not bound the body.
    if (request.has_header("Transfer-Encoding") || !request.has_header("Content-Length"))
        return 411;
    const std::string text = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text must be digits: "12x" stops early and gives 400, as does a number too big for
    // size_t. With the default limit, 1048576 passes and 1048577 gives 413.
    if (error != std::errc() || end != text.data() + text.size())
        return 400;
    return length > m_limits.maxBodyBytes ? 413 : 0;
}

httplib::Server::HandlerResponse GuardedHttpServer::Filter(const httplib::Request& request, httplib::Response& response)
{
    // Runs before m_filter, so the filter sees only requests whose body length was accepted.
    if (const int refusal = BodyRefusal(request)) {
        response.status = refusal;
        response.set_header("Connection", "close");
        return HandlerResponse::Handled;
    }
    return m_filter ? m_filter(request, response) : HandlerResponse::Unhandled;
}

void GuardedHttpServer::EndConnections()
{
    // Set before the gate acts, so a connection that comes back to its loop afterwards takes no
    // further request.
    m_ending = true;
    m_gate.ShutDownAll();
}

void GuardedHttpServer::ServeConnection(int socket)
{
    SetNonBlocking(socket);
    {
        // This scope ends before the socket is closed: the pass was given the descriptor, and a
        // closed number can be reused by another connection at once.
        WebConnectionGate::Pass pass(m_gate, socket);
        const std::unique_ptr<SSL, SslFree> ssl(m_tls ? SSL_new(m_tls.get()) : nullptr);
        if (!m_tls || (ssl && SSL_set_fd(ssl.get(), socket) == 1)) {
            WebConnection connection(socket, ssl.get(), {m_limits.readTimeout, m_limits.writeTimeout},
                                     [&pass] { pass.Answering(); });
            // This deadline covers the handshake; Serve sets a new one for each request.
            connection.SetReadDeadline(WebConnection::Clock::now() + m_limits.requestTimeout);
            if (connection.Handshake())
                Serve(connection, pass);
            if (ssl) {
                SSL_shutdown(ssl.get()); // sends the closing alert when there is room; never waits
                ERR_clear_error();       // a connection that failed leaves nothing for the thread's next
            }
        }
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void GuardedHttpServer::Serve(WebConnection& connection, WebConnectionGate::Pass& pass)
{
    // On the last round, left == 1 tells process_request to close: with a maximum of 3, that is
    // the third request.
    for (std::size_t left = keep_alive_max_count_; left > 0 && !m_ending; --left) {
        pass.Waiting();
        if (!connection.WaitForInput(m_limits.idleTimeout))
            break;
        // Set only once input has come, so idle time does not count against the request.
        connection.SetReadDeadline(WebConnection::Clock::now() + m_limits.requestTimeout);
        bool closed = false;
        bool refused = false;
        // Sending a refusal can itself succeed, so the callback records it separately in
        // `refused`.
        const bool answered =
            process_request(connection, left == 1, closed,
                            [this, &refused](httplib::Request& request) { refused = BodyRefusal(request) != 0; });
        // A refused body was never read: what follows on the connection is no request.
        if (!answered || closed || refused)
            break;
    }
}

} // namespace pxr9::sim
