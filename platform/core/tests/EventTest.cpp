/*
 * Tests both kinds of Event: a manual-reset one stays set until Reset, and an auto-reset one is
 * used up by the wait it lets through. Wait(0) serves as a poll that does not block.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pxr9::core {
namespace {

TEST(Event, ManualResetStaysSetAndReleasesEveryWaiter)
{
    Event event(Event::Mode::ManualReset);
    EXPECT_FALSE(event.Wait(0));
    std::vector<std::thread> waiters;
    std::atomic<int> released{0};
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] { released += event.Wait() ? 1 : 0; });
    }
    // Some waiters may not have reached Wait yet; they still pass, because nothing resets the
    // event before the joins.
    event.Set();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(released.load(), 3);
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, AutoResetLetsOneWaitPassPerSet)
{
    Event event(Event::Mode::AutoReset, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    // Sets are not counted: two in a row let one wait through.
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, HandsOffBetweenThreads)
{
    Event request(Event::Mode::AutoReset);
    Event answer(Event::Mode::AutoReset);
    // A plain int is enough because the two events keep the threads in turn: the worker writes
    // between request and answer, and this thread reads after the answer.
    int shared = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(request.Wait());
            ++shared;
            answer.Set();
        }
    });
    for (int i = 0; i < 100; ++i) {
        request.Set();
        ASSERT_TRUE(answer.Wait());
        EXPECT_EQ(shared, i + 1);
    }
    worker.join();
}

} // namespace
} // namespace pxr9::core
