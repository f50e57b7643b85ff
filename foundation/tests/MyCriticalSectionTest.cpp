#include "foundation/MyCriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MyCriticalSection, IsReentrantForItsOwner)
{
    CMyCriticalSection section;
    EXPECT_TRUE(section.Lock(-1));
    EXPECT_TRUE(section.Lock(0));
    EXPECT_TRUE(section.Unlock(0));
    EXPECT_TRUE(section.Unlock(0));
    // Free again: another thread can take it.
    std::atomic<bool> taken{false};
    std::thread([&] {
        taken = section.Lock(-1);
        section.Unlock(0);
    }).join();
    EXPECT_TRUE(taken);
}

TEST(MyCriticalSection, ZeroTimeOutStillWaitsForTheHolder)
{
    CMyCriticalSection section;
    std::atomic<bool> waiterStarted{false};
    std::atomic<bool> released{false};
    std::atomic<bool> result{false};
    std::atomic<bool> sawRelease{false};

    section.Lock(-1);
    std::thread waiter([&] {
        waiterStarted = true;
        result = section.Lock(0); // a time-out of 0 is not honoured: this waits
        sawRelease = released.load();
        section.Unlock(0);
    });
    while (!waiterStarted)
        std::this_thread::yield();
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield(); // give the waiter every chance to return early if it would
    released = true;
    section.Unlock(0);
    waiter.join();

    EXPECT_TRUE(result);
    EXPECT_TRUE(sawRelease) << "Lock(0) returned before the holder released the section";
}

} // namespace
