#include "sim/lib/WebServer.h"

namespace pxr9::sim {
namespace {

constexpr std::size_t kPromisedLength = 1024;

} // namespace

std::string SiteOf(const httplib::Request& request)
{
    return "https://" + request.get_header_value("Host");
}

WebServer::WebServer(WebServerOptions options)
    : m_options(std::move(options)),
      m_server(std::make_unique<GuardedHttpServer>(m_options.certificateFile, m_options.keyFile, m_options.limits)),
      m_listener(WebListenerOptions{m_options.bindAddress, m_options.port}, *m_server)
{
    m_server->SetRequestFilter(
        [this](const httplib::Request& request, httplib::Response& response) { return ApplyFault(request, response); });
}

WebServer::~WebServer()
{
    Stop();
}

void WebServer::Mount(IWebRoutes& routes)
{
    routes.Mount(*m_server);
}

bool WebServer::Start(std::string& error)
{
    if (!m_server->is_valid()) {
        error = "cannot load the web service certificate " + m_options.certificateFile;
        return false;
    }
    return m_listener.Start(error);
}

void WebServer::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_listener.Stop();
}

std::string WebServer::BaseUrl() const
{
    return (IsSecure() ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(Port());
}

void WebServer::SetFault(const std::string& path, WebFault fault)
{
    {
        const std::lock_guard lock(m_mutex);
        if (fault == WebFault::None)
            m_faults.erase(path);
        else
            m_faults[path] = fault;
    }
    m_changed.notify_all();
}

void WebServer::ClearFaults()
{
    {
        const std::lock_guard lock(m_mutex);
        m_faults.clear();
    }
    m_changed.notify_all();
}

WebFault WebServer::FaultOf(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_faults.find(path);
    return found == m_faults.end() ? WebFault::None : found->second;
}

void WebServer::WaitSlowDelay()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, m_options.slowDelay, [this] { return m_stopped; });
}

void WebServer::WaitWhileHeld(const std::string& path)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this, &path] {
        const auto found = m_faults.find(path);
        return m_stopped || found == m_faults.end() || found->second != WebFault::Held;
    });
}

httplib::Server::HandlerResponse WebServer::ApplyFault(const httplib::Request& request, httplib::Response& response)
{
    using Handled = httplib::Server::HandlerResponse;
    switch (FaultOf(request.path)) {
    case WebFault::None:
        return Handled::Unhandled;
    case WebFault::ServerError:
        response.status = 500;
        response.set_content("internal error", "text/plain");
        return Handled::Handled;
    case WebFault::EmptyBody:
        response.status = 200;
        response.set_content("", "application/json");
        return Handled::Handled;
    case WebFault::NotJson:
        response.status = 200;
        response.set_content("<html><body>Service unavailable</body></html>", "text/html");
        return Handled::Handled;
    case WebFault::Slow:
        WaitSlowDelay();
        return Handled::Unhandled;
    case WebFault::Held:
        WaitWhileHeld(request.path);
        return Handled::Unhandled;
    case WebFault::DropConnection:
        response.status = 200;
        response.set_content_provider(kPromisedLength, "application/json",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return Handled::Handled;
    }
    return Handled::Unhandled;
}

} // namespace pxr9::sim
