#pragma once
// The other end of the broker's control channel, for tests and tools: sends one command line and
// waits for its reply line. Blocking, with a time-out per command; one thread at a time.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace pxr9::sim {

class ControlClient final
{
public:
    // Connects to 127.0.0.1:port; null with the reason when it cannot.
    [[nodiscard]] static std::unique_ptr<ControlClient> Connect(std::uint16_t port, std::string& error);
    ~ControlClient();
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    // Sends the command and returns its reply line without the line end; "error <reason>" when
    // the connection fails or no reply comes within the time.
    [[nodiscard]] std::string Run(const std::string& command,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    explicit ControlClient(int socket) : m_socket(socket) {}

    int m_socket;
    std::string m_pending; // received bytes after the last reply line
};

} // namespace pxr9::sim
