#pragma once
// One connection of the broker's web server as cpp-httplib's stream, plain or TLS, over a
// non-blocking socket, so that no read or write waits longer than it is given: each waits at most
// its own time-out (each call ends by then however often the socket wakes it), and reads fail for
// good once the request's deadline has passed, so a client
// that trickles one byte at a time cannot hold the connection. The first write of each answer is
// reported (the request was read whole by then). Used by the one thread that answers the
// connection; the socket and the TLS object stay the server's.

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <string>

namespace pxr9::sim {

class WebConnection final : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    struct Timeouts
    {
        std::chrono::milliseconds read{5000};  // one wait for bytes from the client
        std::chrono::milliseconds write{5000}; // one wait for room to send
    };

    // `ssl` is null for plain HTTP; `answering` runs at the first write after each SetReadDeadline.
    WebConnection(int socket, SSL* ssl, Timeouts timeouts, std::function<void()> answering);

    // Starts reading a request: reads fail from `deadline` on.
    void SetReadDeadline(Clock::time_point deadline);
    // The TLS handshake, done by the read deadline; true at once for plain HTTP.
    [[nodiscard]] bool Handshake();
    // Waits at most `wait` for the client to send something (or close); false when nothing came.
    [[nodiscard]] bool WaitForInput(std::chrono::milliseconds wait) const;

    [[nodiscard]] bool is_readable() const override;
    [[nodiscard]] bool is_writable() const override;
    ssize_t read(char* data, size_t size) override;
    ssize_t write(const char* data, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    [[nodiscard]] socket_t socket() const override { return m_socket; }

private:
    enum class Wait
    {
        Done,    // the call finished with this result
        ForRead, // the socket must become readable first
        ForWrite // the socket must become writable first
    };
    // One try of a TLS call: its result, or what it waits for (a failure is Done with -1). The
    // thread's OpenSSL error queue is emptied before each call, or an earlier connection's error on
    // this pool thread would read as this call's.
    [[nodiscard]] Wait TlsStep(int result, ssize_t& done) const;
    // Polls the socket for the direction until `until`; false at the time's end, and at once when
    // the socket is gone for it (hung up or failed for a write, closed descriptor for either).
    [[nodiscard]] bool PollUntil(Wait direction, Clock::time_point until) const;

    const int m_socket;
    SSL* const m_ssl;
    const Timeouts m_timeouts;
    std::function<void()> m_answering;
    Clock::time_point m_readDeadline = Clock::time_point::max();
    bool m_answered = false;
};

} // namespace pxr9::sim
