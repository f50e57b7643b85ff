/*
 * Checks the scope guard against a recording lock: building a SyncObjectGuard must call Lock once,
 * and leaving the scope must call Unlock once, but only if Lock returned true. Each lock is
 * declared outside the guard's scope, so its counters can still be read after the guard is
 * destroyed.
 */
#include "foundation/SyncObjectGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records the calls a guard makes; Lock answers as told.
class RecordingLock final : public CMySyncObject
{
public:
    explicit RecordingLock(bool lockSucceeds) : m_lockSucceeds(lockSucceeds) {}
    bool Lock(int timeoutMs) override
    {
        ++locks;
        lastTimeout = timeoutMs;
        return m_lockSucceeds;
    }
    bool Unlock(int argument) override
    {
        ++unlocks;
        lastUnlockArgument = argument;
        return true;
    }

    int locks = 0;
    int unlocks = 0;
    int lastTimeout = 0;
    // Starts at a value other than 0, so the later check for 0 shows that Unlock was really called
    // with that argument.
    int lastUnlockArgument = -99;

private:
    const bool m_lockSucceeds;
};

TEST(SyncObjectGuard, LocksForEverAndUnlocksWithZeroAtScopeEnd)
{
    RecordingLock lock(true);
    {
        SyncObjectGuard guard(lock);
        EXPECT_TRUE(guard.IsLocked());
        EXPECT_EQ(lock.locks, 1);
        EXPECT_EQ(lock.lastTimeout, -1);
        EXPECT_EQ(lock.unlocks, 0);
    }
    EXPECT_EQ(lock.unlocks, 1);
    EXPECT_EQ(lock.lastUnlockArgument, 0);
}

TEST(SyncObjectGuard, UnlocksWhenLeftByException)
{
    RecordingLock lock(true);
    try {
        SyncObjectGuard guard(lock);
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(lock.unlocks, 1);
}

TEST(SyncObjectGuard, FailedLockIsNotUnlocked)
{
    RecordingLock lock(false);
    {
        SyncObjectGuard guard(lock);
        EXPECT_FALSE(guard.IsLocked());
    }
    EXPECT_EQ(lock.locks, 1);
    EXPECT_EQ(lock.unlocks, 0);
}

} // namespace
