#pragma once
// The connections of the broker's web server and a cap on those held open without a complete
// request (waiting for a client's first bytes, its next request on a kept-alive connection, or the
// rest of a request it trickles in). When one more would wait beyond the cap, the connection that
// has waited longest is shut down: normal requests arrive whole within moments, so the ones that
// go are the slow clients and idle kept-alive connections, and the server's threads stay free for
// requests that come whole. Thread-safe: each connection's thread holds its own Pass.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace pxr9::sim {

class WebConnectionGate final
{
public:
    explicit WebConnectionGate(std::size_t maxWaiting) : m_maxWaiting(maxWaiting) {}
    WebConnectionGate(const WebConnectionGate&) = delete;
    WebConnectionGate& operator=(const WebConnectionGate&) = delete;

    // One connection inside the gate, waiting for a request from its creation. Its socket stays
    // open until the pass is gone (shutting it down is how the gate ends a connection).
    class Pass final
    {
    public:
        Pass(WebConnectionGate& gate, int socket);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // The connection waits for (the rest of) a request, or is answering one.
        void Waiting();
        void Answering();

    private:
        WebConnectionGate& m_gate;
        std::uint64_t m_id;
    };

    // Shuts down every connection, and each that comes later at once (the server stops).
    void ShutDownAll();

private:
    struct Entry
    {
        int socket = -1;
        bool waiting = true;
        bool shutDown = false;   // the gate ended it; its thread is on its way out
        std::uint64_t since = 0; // the order in which the connection began to wait
    };

    std::uint64_t Enter(int socket);
    void Leave(std::uint64_t id);
    void SetWaiting(std::uint64_t id, bool waiting);
    // Shuts down the longest-waiting connections until no more than the cap wait. Under m_mutex.
    void EnforceCap();

    const std::size_t m_maxWaiting;
    std::mutex m_mutex;
    std::map<std::uint64_t, Entry> m_connections; // pass id -> connection
    std::uint64_t m_nextId = 0;
    std::uint64_t m_nextSince = 0;
    bool m_closed = false;    // ShutDownAll was called
    bool m_capLogged = false; // the cap was reached; logged once until fewer wait again
};

} // namespace pxr9::sim
