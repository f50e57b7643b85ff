#pragma once
// The broker's web side: one HTTPS server (plain HTTP only when no certificate is given, which the
// tests use to show that the terminal refuses it) on one port, with the routes of every service
// group mounted on it before it starts. Each service group is a small class implementing
// IWebRoutes; other modules of the broker mount theirs the same way (Mount before Start).
//
// Clients that would hold the server (slow, silent, too many waiting, bodies too large) are held
// off by GuardedHttpServer under the options' limits.
//
// Threads: a WebListener accepts and has each connection answered on a thread of its pool; handlers must only touch
// state that is theirs or locked. Faults are set per path from any thread and apply to the next
// request of that path.

#include "sim/lib/GuardedHttpServer.h"
#include "sim/lib/WebListener.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pxr9::sim {

// How a path misbehaves, for the clients' failure tests.
enum class WebFault
{
    None,
    ServerError,    // HTTP 500 with a short text
    EmptyBody,      // HTTP 200 and nothing in it
    NotJson,        // HTTP 200 with an HTML page
    Slow,           // the real answer after the slow delay (past a client's time-out)
    Held,           // the real answer once the fault is lifted (or the server stops), however long that takes
    DropConnection, // headers promise a body, then the connection closes
};

struct WebServerOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0; // 0: any free port
    // PEM files; both empty: plain HTTP.
    std::string certificateFile;
    std::string keyFile;
    std::chrono::milliseconds slowDelay{5000};
    WebServerLimits limits;
};

// The broker's site as the request named it: "https://" and the request's host with the port the
// server answers on; the pages the broker's replies link to are served there.
[[nodiscard]] std::string SiteOf(const httplib::Request& request);

// A group of routes of one service.
class IWebRoutes
{
public:
    virtual void Mount(httplib::Server& server) = 0;

protected:
    ~IWebRoutes() = default;
};

class WebServer final
{
public:
    explicit WebServer(WebServerOptions options);
    // Stops serving and waits until every connection is closed.
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Adds a group's routes; only before Start. The group must outlive the server.
    void Mount(IWebRoutes& routes);
    // Binds and starts serving; false with the reason when the port cannot be bound or the
    // certificate not loaded.
    [[nodiscard]] bool Start(std::string& error);
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return m_listener.Port(); }
    [[nodiscard]] bool IsSecure() const { return !m_options.certificateFile.empty(); }
    // "https://127.0.0.1:<port>" (http for a plain server).
    [[nodiscard]] std::string BaseUrl() const;

    // The path's next requests misbehave as told; WebFault::None restores it. Any thread.
    void SetFault(const std::string& path, WebFault fault);
    void ClearFaults();

private:
    httplib::Server::HandlerResponse ApplyFault(const httplib::Request& request, httplib::Response& response);
    [[nodiscard]] WebFault FaultOf(const std::string& path) const;
    // Waits the slow delay unless the server stops first.
    void WaitSlowDelay();
    // Waits while the path's fault is Held and the server runs.
    void WaitWhileHeld(const std::string& path);

    const WebServerOptions m_options;
    std::unique_ptr<GuardedHttpServer> m_server;
    WebListener m_listener;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // the server stopped or a fault was lifted
    bool m_stopped = false;
    std::map<std::string, WebFault> m_faults; // path -> fault
};

} // namespace pxr9::sim
