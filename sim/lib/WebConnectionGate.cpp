/*
 * Tracks open connections and ends those that have waited longest when too many wait. A Pass
 * enters its socket on construction, flips between waiting and answering, and leaves on
 * destruction. The gate only shuts sockets down; that wakes the connection's thread, whose Pass
 * then removes the entry.
 */
#include "sim/lib/WebConnectionGate.h"

#include "sim/lib/SimLog.h"

#include <sys/socket.h>

#include <algorithm>

namespace pxr9::sim {

WebConnectionGate::Pass::Pass(WebConnectionGate& gate, int socket) : m_gate(gate), m_id(gate.Enter(socket)) {}

WebConnectionGate::Pass::~Pass()
{
    m_gate.Leave(m_id);
}

void WebConnectionGate::Pass::Waiting()
{
    m_gate.SetWaiting(m_id, true);
}

void WebConnectionGate::Pass::Answering()
{
    m_gate.SetWaiting(m_id, false);
}

void WebConnectionGate::ShutDownAll()
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    for (auto& [id, entry] : m_connections) {
        ::shutdown(entry.socket, SHUT_RDWR);
        entry.shutDown = true;
    }
}

std::uint64_t WebConnectionGate::Enter(int socket)
{
    const std::lock_guard lock(m_mutex);
    const std::uint64_t id = ++m_nextId;
    // After ShutDownAll the entry starts as already ended, so EnforceCap does not count it.
    m_connections[id] = {socket, true, m_closed, ++m_nextSince};
    if (m_closed)
        ::shutdown(socket, SHUT_RDWR);
    EnforceCap();
    return id;
}

void WebConnectionGate::Leave(std::uint64_t id)
{
    const std::lock_guard lock(m_mutex);
    m_connections.erase(id);
}

void WebConnectionGate::SetWaiting(std::uint64_t id, bool waiting)
{
    const std::lock_guard lock(m_mutex);
    Entry& entry = m_connections.at(id);
    // A repeated Waiting keeps its earlier place in the order.
    if (entry.waiting == waiting || entry.shutDown)
        return;
    entry.waiting = waiting;
    entry.since = ++m_nextSince;
    if (waiting)
        EnforceCap();
}

void WebConnectionGate::EnforceCap()
{
    // With a cap of 2 and waiters since 4, 5 and 6, the first round ends 4 and the second counts
    // two and returns.
    for (;;) {
        Entry* oldest = nullptr;
        std::size_t waiting = 0;
        for (auto& [id, entry] : m_connections) {
            if (!entry.waiting || entry.shutDown)
                continue;
            ++waiting;
            if (!oldest || entry.since < oldest->since)
                oldest = &entry;
        }
        // Only below the cap, so hovering at it does not log again and again.
        if (waiting < m_maxWaiting)
            m_capLogged = false;
        if (waiting <= m_maxWaiting)
            return;
        if (!m_capLogged)
            SimLog("web: more than " + std::to_string(m_maxWaiting) +
                   " connections wait for a request; the longest-waiting ones are closed");
        m_capLogged = true;
        ::shutdown(oldest->socket, SHUT_RDWR);
        oldest->shutDown = true;
    }
}

} // namespace pxr9::sim
