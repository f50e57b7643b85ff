/*
 * Gives the HTTP library blocking-style reads and writes with time limits over a non-blocking
 * socket. Each operation follows one pattern: try the call, and if it cannot go on yet, let
 * PollUntil wait for the needed direction, then try again until a fixed end time. With TLS,
 * TlsStep turns OpenSSL's result into either a finished call or the direction to wait for.
 * SetReadDeadline belongs before each request, because it both limits the reads and re-arms the
 * report made by the first write.
 */
#include "sim/lib/WebConnection.h"

#include <openssl/err.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace pxr9::sim {
namespace {

using Clock = WebConnection::Clock;

// Rounds up, so that 0.4 ms left polls for 1 ms instead of giving up early. A time already past
// gives 0, as poll takes a negative value for "wait without end", and a far deadline such as
// time_point::max() is cut to INT_MAX.
int MillisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

Clock::time_point After(std::chrono::milliseconds wait)
{
    return Clock::now() + wait;
}

using NameOf = int (*)(int, sockaddr*, socklen_t*);

// getpeername and getsockname share one signature, so the caller picks the end by passing the
// function. On failure, or for another address family, the ip stays empty and the port 0.
void AddressOf(NameOf name, int socket, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (name(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

WebConnection::WebConnection(int socket, SSL* ssl, Timeouts timeouts, std::function<void()> answering)
    : m_socket(socket), m_ssl(ssl), m_timeouts(timeouts), m_answering(std::move(answering))
{
}

void WebConnection::SetReadDeadline(Clock::time_point deadline)
{
    m_readDeadline = deadline;
    m_answered = false;
}

bool WebConnection::Handshake()
{
    if (!m_ssl)
        return true;
    for (;;) {
        // Checked before each try, since a client that sends a byte now and then makes every poll
        // succeed, and the poll's own limit would then not end the loop.
        if (Clock::now() >= m_readDeadline)
            return false;
        ssize_t done = 0;
        ERR_clear_error();
        const Wait wait = TlsStep(SSL_accept(m_ssl), done);
        if (wait == Wait::Done)
            return done > 0;
        if (!PollUntil(wait, m_readDeadline))
            return false;
    }
}

bool WebConnection::WaitForInput(std::chrono::milliseconds wait) const
{
    // Bytes that OpenSSL has already decrypted no longer show on the socket, so polling alone
    // could wait for input that is here.
    return (m_ssl && SSL_pending(m_ssl) > 0) || PollUntil(Wait::ForRead, After(wait));
}

bool WebConnection::is_readable() const
{
    return (m_ssl && SSL_pending(m_ssl) > 0) ||
           PollUntil(Wait::ForRead, std::min(m_readDeadline, After(m_timeouts.read)));
}

bool WebConnection::is_writable() const
{
    return PollUntil(Wait::ForWrite, After(m_timeouts.write));
}

ssize_t WebConnection::read(char* data, size_t size)
{
    const int chunk = static_cast<int>(std::min<size_t>(size, INT_MAX));
    // Fixed once before the loop, so wake-ups do not extend it. With 2 s left to the deadline and
    // a time-out of 5 s, the read ends after 2 s.
    const Clock::time_point until = std::min(m_readDeadline, After(m_timeouts.read));
    for (;;) {
        if (Clock::now() >= until)
            return -1;
        Wait wait = Wait::ForRead;
        if (m_ssl) {
            ssize_t done = 0;
            ERR_clear_error();
            // A TLS read may have to send first, so the direction to wait for comes from TlsStep
            // and is not assumed.
            wait = TlsStep(SSL_read(m_ssl, data, chunk), done);
            if (wait == Wait::Done)
                return done;
        } else {
            const ssize_t received = ::recv(m_socket, data, static_cast<size_t>(chunk), 0);
            if (received >= 0)
                return received;
            // A signal broke the call off; it is tried again after another look at the clock.
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return -1;
        }
        if (!PollUntil(wait, until))
            return -1;
    }
}

ssize_t WebConnection::write(const char* data, size_t size)
{
    // An empty write must neither count as the start of the answer nor reach SSL_write, whose
    // behaviour for 0 bytes is undefined.
    if (size == 0)
        return 0;
    if (!m_answered && m_answering)
        m_answering();
    m_answered = true;
    // Stays the same through the loop, because OpenSSL expects an unfinished SSL_write to be
    // repeated with the same data and length. Fewer bytes than `size` may be sent; the return
    // value tells how many.
    const int chunk = static_cast<int>(std::min<size_t>(size, INT_MAX));
    const Clock::time_point until = After(m_timeouts.write);
    for (;;) {
        if (Clock::now() >= until)
            return -1;
        Wait wait = Wait::ForWrite;
        if (m_ssl) {
            ssize_t done = 0;
            ERR_clear_error();
            wait = TlsStep(SSL_write(m_ssl, data, chunk), done);
            // A write that sent nothing failed: after the client's closing alert a failed SSL_write
            // reads as "closed" (0), and the HTTP library writes again at once for ever on 0.
            if (wait == Wait::Done)
                return done > 0 ? done : -1;
        } else {
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE, which by default ends the process.
            const ssize_t sent = ::send(m_socket, data, static_cast<size_t>(chunk), MSG_NOSIGNAL);
            if (sent >= 0)
                return sent;
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return -1;
        }
        if (!PollUntil(wait, until))
            return -1;
    }
}

void WebConnection::get_remote_ip_and_port(std::string& ip, int& port) const
{
    AddressOf(::getpeername, m_socket, ip, port);
}

void WebConnection::get_local_ip_and_port(std::string& ip, int& port) const
{
    AddressOf(::getsockname, m_socket, ip, port);
}

WebConnection::Wait WebConnection::TlsStep(int result, ssize_t& done) const
{
    if (result > 0) {
        done = result;
        return Wait::Done;
    }
    // SSL_get_error also looks at the thread's error queue, so no other OpenSSL call may come
    // between the TLS call and this one.
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
        return Wait::ForRead;
    case SSL_ERROR_WANT_WRITE:
        return Wait::ForWrite;
    case SSL_ERROR_ZERO_RETURN:
        done = 0; // the client closed its side
        return Wait::Done;
    default:
        done = -1;
        return Wait::Done;
    }
}

bool WebConnection::PollUntil(Wait direction, Clock::time_point until) const
{
    const bool writing = direction == Wait::ForWrite;
    // poll reports errors and hang-ups without being asked. For a read they count as ready, so
    // that the next read fetches the remaining bytes or sees the end.
    pollfd watched{m_socket, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
    // A hung-up or failed socket has no room to write into, only perhaps bytes left to read.
    const short dead = writing ? (POLLERR | POLLHUP | POLLNVAL) : POLLNVAL;
    for (;;) {
        const int ready = ::poll(&watched, 1, MillisecondsUntil(until));
        if (ready > 0)
            return (watched.revents & dead) == 0;
        // An interrupted poll starts again with the time that is left, not with the full wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace pxr9::sim
