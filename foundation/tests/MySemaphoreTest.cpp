#include "foundation/MySemaphore.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace {

TEST(MySemaphore, UnlockRejectsCountsBelowOne)
{
    CMySemaphore semaphore(2, INT_MAX);
    EXPECT_FALSE(semaphore.Unlock(0));
    EXPECT_FALSE(semaphore.Unlock(-3));
    EXPECT_EQ(semaphore.GetCount(), 2);
}

TEST(MySemaphore, UnlockRejectsPassingTheMaximum)
{
    CMySemaphore semaphore(1, 3);
    EXPECT_FALSE(semaphore.Unlock(3));
    EXPECT_EQ(semaphore.GetCount(), 1);
    EXPECT_TRUE(semaphore.Unlock(2));
    EXPECT_EQ(semaphore.GetCount(), 3);
}

TEST(MySemaphore, LockTakesOneUnitAndTimesOutWhenEmpty)
{
    CMySemaphore semaphore(1, INT_MAX);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_EQ(semaphore.GetCount(), 0);
    EXPECT_FALSE(semaphore.Lock(0));
}

TEST(MySemaphore, ReleaseWakesAWaiter)
{
    CMySemaphore semaphore(0, INT_MAX);
    bool taken = false;
    std::thread waiter([&] { taken = semaphore.Lock(-1); });
    EXPECT_TRUE(semaphore.Unlock(1));
    waiter.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(semaphore.GetCount(), 0);
}

} // namespace
