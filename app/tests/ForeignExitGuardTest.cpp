// An exit() the program did not ask for (the X11 platform's when the display goes away) ends the
// process at once with status 1, before any static destructor runs; the program's own exit runs as
// usual.

#include "app/ForeignExitGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace pxr9::app {
namespace {

// Made before the guard is armed; its destructor would end the process with status 7, as a
// destructor that touches a thread's data would crash it.
struct StaticWitness
{
    ~StaticWitness() { _exit(7); }
};

void MakeWitness()
{
    static StaticWitness witness;
}

TEST(ForeignExitGuardDeathTest, AForeignExitStopsBeforeTheStaticDestructors)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MakeWitness();
            ArmForeignExitGuard();
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            MakeWitness();
            std::exit(3);
        },
        ::testing::ExitedWithCode(7), "")
        << "without the guard the destructors run";
    EXPECT_EXIT(
        {
            ArmForeignExitGuard();
            NoteOrderlyExit();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "")
        << "the program's own exit keeps its status";
}

} // namespace
} // namespace pxr9::app
