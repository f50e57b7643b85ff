#include "sim/lib/WebListener.h"

#include <asio/detail/socket_option.hpp>
#include <asio/post.hpp>
#include <httplib.h>

namespace pxr9::sim {

WebListener::WebListener(WebListenerOptions options, IConnectionServer& server)
    : m_options(std::move(options)), m_server(server), m_acceptor(m_context),
      m_accepting(
          m_acceptor, "web", m_options.limits, [this] { return m_open.load(); },
          [this](asio::ip::tcp::socket socket) { Serve(std::move(socket)); })
{
}

WebListener::~WebListener()
{
    Stop();
}

bool WebListener::Start(std::string& error)
{
    asio::error_code failure;
    const asio::ip::address address = asio::ip::make_address(m_options.bindAddress, failure);
    const asio::ip::tcp::endpoint endpoint(address, m_options.port);
    if (!failure)
        m_acceptor.open(endpoint.protocol(), failure);
    if (!failure)
        m_acceptor.set_option(asio::socket_base::reuse_address(true), failure);
    // As the HTTP library's own listener did: brokers of tests run side by side share the fixed
    // web port instead of failing to start.
    if (!failure)
        m_acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>(true), failure);
    if (!failure)
        m_acceptor.bind(endpoint, failure);
    if (!failure)
        m_acceptor.listen(asio::socket_base::max_listen_connections, failure);
    if (failure) {
        error = "cannot listen for web services on " + m_options.bindAddress + ":" + std::to_string(m_options.port) +
                ": " + failure.message();
        return false;
    }
    m_port = m_acceptor.local_endpoint().port();
    m_pool = std::make_unique<httplib::ThreadPool>(m_options.threads);
    // The socket already listens, so requests made before the thread begins wait in its backlog.
    m_accepting.Start();
    m_thread = std::thread([this] { m_context.run(); });
    return true;
}

void WebListener::Stop()
{
    if (!m_thread.joinable())
        return;
    asio::post(m_context, [this] {
        m_accepting.Stop();
        asio::error_code ignored;
        m_acceptor.close(ignored);
    });
    m_thread.join();
    m_server.EndConnections();
    m_pool->shutdown(); // the pool's threads finish the connections they hold, each now ended
    m_pool.reset();
}

void WebListener::Serve(asio::ip::tcp::socket socket)
{
    const int handle = socket.release();
    ++m_open;
    m_pool->enqueue([this, handle] {
        m_server.ServeConnection(handle);
        --m_open;
    });
}

} // namespace pxr9::sim
