#include "platform/net/IoThread.h"

#include <asio/post.hpp>

#include <cassert>
#include <future>

namespace pxr9::net {

IoThread::IoThread(std::string name) : m_workGuard(asio::make_work_guard(m_context))
{
    // The thread owns the promise, so the shared state outlives the hand-over on both sides.
    auto started = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> threadId = started->get_future();
    m_thread.Start(
        [this, started](std::stop_token) {
            started->set_value(std::this_thread::get_id());
            m_context.run();
        },
        std::move(name));
    m_threadId = threadId.get();
}

IoThread::~IoThread()
{
    Stop();
}

void IoThread::RunAndWait(const std::function<void()>& task)
{
    if (IsCurrentThread()) {
        task();
        return;
    }
    if (!m_thread.IsJoinable() || m_context.stopped())
        return;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    asio::post(m_context, [&task, done = std::move(done)]() mutable {
        task();
        done.set_value();
    });
    // The owner never calls Stop() while it still hands work to the thread, so the task runs.
    finished.wait();
}

void IoThread::Stop()
{
    assert(!IsCurrentThread());
    if (!m_thread.IsJoinable())
        return;
    m_workGuard.reset();
    m_context.stop();
    m_thread.Join();
}

} // namespace pxr9::net
