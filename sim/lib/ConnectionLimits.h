#pragma once
// What keeps one client of the broker from harming the others: a cap on the connections a service
// keeps open, a time-out for connections that send nothing and for TLS handshakes, and a pause in
// accepting when the process runs out of descriptors.

#include <chrono>
#include <cstddef>

namespace pxr9::sim {

struct ConnectionLimits
{
    // Connections one service keeps open at once, TLS handshakes included; a connection beyond
    // them is closed at once and the refusal logged.
    std::size_t maxConnections = 512;
    // A connection that sends nothing for this long is closed; zero: never. The terminal's channels
    // send keep-alives every 23 s and the download libraries every 20 s.
    std::chrono::milliseconds idleTimeout{0};
    // A TLS handshake not done in this time is dropped.
    std::chrono::milliseconds handshakeTimeout{10'000};
    // After an accept fails (out of descriptors, say), accepting pauses this long instead of
    // retrying at once; the failure is logged once until an accept succeeds again.
    std::chrono::milliseconds acceptPause{250};
};

// The limits of the broker as a program: idle connections go after two minutes.
[[nodiscard]] inline ConnectionLimits ServerConnectionLimits()
{
    ConnectionLimits limits;
    limits.idleTimeout = std::chrono::minutes(2);
    return limits;
}

} // namespace pxr9::sim
