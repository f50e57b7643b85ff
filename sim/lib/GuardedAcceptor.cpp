/*
 * Keeps an accept loop going on a listening socket: Accept starts one wait, and OnAccept deals
 * with its result and starts the next, at once or from the pause timer after a failure. The
 * callbacks hold a bare `this`, and m_running, cleared by Stop, breaks the chain.
 */
#include "sim/lib/GuardedAcceptor.h"

#include "sim/lib/SimLog.h"

#include <asio/error.hpp>

namespace pxr9::sim {

GuardedAcceptor::GuardedAcceptor(asio::ip::tcp::acceptor& acceptor, std::string name, const ConnectionLimits& limits,
                                 OpenCount openCount, Accepted accepted)
    : m_acceptor(acceptor), m_name(std::move(name)), m_limits(limits), m_openCount(std::move(openCount)),
      m_accepted(std::move(accepted)), m_pause(acceptor.get_executor())
{
}

void GuardedAcceptor::Start()
{
    m_running = true;
    Accept();
}

void GuardedAcceptor::Stop()
{
    m_running = false;
    m_pause.cancel();
}

void GuardedAcceptor::Accept()
{
    m_acceptor.async_accept(
        [this](const asio::error_code& error, asio::ip::tcp::socket socket) { OnAccept(error, std::move(socket)); });
}

void GuardedAcceptor::OnAccept(const asio::error_code& error, asio::ip::tcp::socket socket)
{
    // Stop leaves the pending accept alone, so a socket may still arrive afterwards; returning
    // destroys it, which closes it.
    if (!m_running || error == asio::error::operation_aborted)
        return;
    if (error) {
        if (!m_failureLogged)
            SimLog(m_name + ": accept failed: " + error.message() + "; accepting again every " +
                   std::to_string(m_limits.acceptPause.count()) + " ms until it succeeds");
        m_failureLogged = true;
        m_pause.expires_after(m_limits.acceptPause);
        // Cancelling cannot recall a handler already queued with success, hence the m_running
        // check too.
        m_pause.async_wait([this](const asio::error_code& cancelled) {
            if (!cancelled && m_running)
                Accept();
        });
        return;
    }
    if (m_failureLogged)
        SimLog(m_name + ": accepting again");
    m_failureLogged = false;
    // The count excludes this socket: with a cap of 100, a count of 99 admits it and 100 refuses
    // it.
    if (m_openCount() >= m_limits.maxConnections) {
        asio::error_code ignored;
        // The peer may already be gone; with an error_code, remote_endpoint does not throw.
        SimLog(m_name + ": connection from " + socket.remote_endpoint(ignored).address().to_string() +
               " refused: " + std::to_string(m_limits.maxConnections) + " connections are open, the most served");
        socket.close(ignored);
    } else {
        m_accepted(std::move(socket));
    }
    Accept();
}

} // namespace pxr9::sim
