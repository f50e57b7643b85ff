#pragma once
// An asio io_context with the one thread that runs it. The constructor starts the thread; Stop()
// (or the destructor) ends it and joins. Everything that touches the sockets and timers of the
// context runs on that thread, so their state needs no locks.

#include "platform/core/Thread.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace pxr9::net {

class IoThread final
{
public:
    explicit IoThread(std::string name);
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    [[nodiscard]] asio::io_context& Context() { return m_context; }
    [[nodiscard]] bool IsCurrentThread() const { return std::this_thread::get_id() == m_threadId; }

    // Runs the task on the io thread and waits until it has run: at once when called on the io
    // thread itself. After Stop() the task is not run; Stop() must not race this call.
    void RunAndWait(const std::function<void()>& task);
    // Stops the context (handlers not yet run are dropped) and joins the thread. Idempotent; must
    // not be called on the io thread.
    void Stop();

private:
    asio::io_context m_context;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> m_workGuard;
    std::thread::id m_threadId;
    core::WorkerThread m_thread;
};

} // namespace pxr9::net
