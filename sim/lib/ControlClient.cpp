/*
 * Opens a TCP connection to a loopback port and exchanges text lines over it, one command and one
 * reply at a time. A connected client owns its socket until its destructor closes it. Run writes
 * the whole command first, then gathers bytes in m_pending until a line end shows up, so bytes
 * that follow that line are kept for the next Run.
 */
#include "sim/lib/ControlClient.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pxr9::sim {

std::unique_ptr<ControlClient> ControlClient::Connect(std::uint16_t port, std::string& error)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        error = std::string("cannot open a socket: ") + std::strerror(errno);
        return nullptr;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is read into the message before close, which may overwrite it. No client owns the
        // socket yet, so it is closed by hand.
        error = "cannot connect to the control port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<ControlClient>(new ControlClient(socket));
}

ControlClient::~ControlClient()
{
    ::close(m_socket);
}

std::string ControlClient::Run(const std::string& command, std::chrono::milliseconds timeout)
{
    const std::string line = command + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
        // send may take only part of the line, hence the loop. MSG_NOSIGNAL makes a closed peer an
        // error return instead of a SIGPIPE.
        const ssize_t written = ::send(m_socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return std::string("error send failed: ") + std::strerror(errno);
        sent += static_cast<std::size_t>(written);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string reply = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return reply;
        }
        // Worked out anew each round, so a reply arriving in small pieces cannot stretch the wait
        // past the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{m_socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&poller, 1, static_cast<int>(left.count())) <= 0)
            return "error no reply in time";
        char buffer[4096];
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received <= 0)
            return "error the control connection closed";
        m_pending.append(buffer, static_cast<std::size_t>(received));
    }
}

} // namespace pxr9::sim
