/*
 * Checks how WorkerThread starts, names, stops and joins its body. The bodies write to locals of
 * the test through references, and the test reads those only after the thread has been joined, by
 * Join() or by the destructor, so plain variables without locks are enough.
 */
#include "platform/core/Event.h"
#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace pxr9::core {
namespace {

// Blocks until a stop is requested, as a worker loop waiting for work does.
void WaitForStop(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // The predicate is never true, so a wake-up without a stop request goes back to waiting and
    // only the stop token ends the wait.
    never.wait(lock, stop, [] { return false; });
}

TEST(WorkerThread, DestructorStopsAndJoinsTheBody)
{
    bool finished = false;
    {
        const WorkerThread worker([&](std::stop_token stop) {
            WaitForStop(stop);
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

TEST(WorkerThread, JoinWaitsForTheBodyWithoutStoppingIt)
{
    Event started(Event::Mode::ManualReset);
    // Starts as true so that the final false proves that the body ran and wrote it.
    bool stopSeen = true;
    WorkerThread worker;
    EXPECT_FALSE(worker.IsJoinable());
    worker.Start([&](std::stop_token stop) {
        started.Set();
        stopSeen = stop.stop_requested();
    });
    EXPECT_TRUE(worker.IsJoinable());
    worker.Join();
    EXPECT_TRUE(started.IsSet());
    EXPECT_FALSE(stopSeen);
    EXPECT_FALSE(worker.IsJoinable());
}

TEST(WorkerThread, RequestStopReachesTheBody)
{
    WorkerThread worker([](std::stop_token stop) { WaitForStop(stop); });
    worker.RequestStop();
    worker.Join();
    EXPECT_FALSE(worker.IsJoinable());
}

TEST(WorkerThread, NameIsVisibleToTheSystemCutToFifteenBytes)
{
    char name[32] = {};
    WorkerThread worker(
        [&](std::stop_token stop) {
            WaitForStop(stop);
            pthread_getname_np(pthread_self(), name, sizeof(name));
        },
        "quote-download-worker");
    EXPECT_EQ(worker.Name(), "quote-download-worker");
    // The body reads its name only after the constructor, which names the thread, has returned.
    worker.RequestStop();
    worker.Join();
    // Linux keeps 16 bytes for a thread name with its closing null, so the 21 characters given are
    // cut to the first 15.
    EXPECT_STREQ(name, "quote-download-");
}

} // namespace
} // namespace pxr9::core
