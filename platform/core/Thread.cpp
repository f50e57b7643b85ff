/*
 * Runs one body at a time on a std::jthread, which supplies the stop token the body receives.
 */
#include "platform/core/Thread.h"

#include <cassert>
#include <pthread.h>
#include <utility>

namespace pxr9::core {
namespace {

constexpr std::size_t kMaxThreadNameBytes = 15; // the kernel's limit, without the terminator

} // namespace

WorkerThread::WorkerThread(Body body, std::string name)
{
    Start(std::move(body), std::move(name));
}

WorkerThread::~WorkerThread()
{
    // The stop request must precede the join, or a body that loops until its token is set would
    // never return.
    RequestStop();
    Join();
}

void WorkerThread::Start(Body body, std::string name)
{
    assert(!m_thread.joinable() && "the previous body must be joined first");
    m_name = std::move(name);
    m_thread = std::jthread(std::move(body));
    if (!m_name.empty()) {
        // pthread_setname_np rejects a longer name outright, hence the cut.
        pthread_setname_np(m_thread.native_handle(), m_name.substr(0, kMaxThreadNameBytes).c_str());
    }
}

void WorkerThread::RequestStop()
{
    m_thread.request_stop();
}

void WorkerThread::Join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace pxr9::core
