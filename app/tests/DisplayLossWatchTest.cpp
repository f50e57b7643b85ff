// When the X11 platform warns that the display connection broke (and is about to call exit()),
// the terminal stops at once with status 1 and notes why in the run log; other warnings pass.

#include "app/DisplayLossWatch.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>

namespace pxr9::app {
namespace {

TEST(DisplayLossWatchDeathTest, TheBrokenDisplayConnectionStopsTheProgramBeforeExitRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallDisplayLossWatch();
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::exit(3); // what the platform does next: never reached
        },
        ::testing::ExitedWithCode(1), "The X11 connection broke");
    EXPECT_EXIT(
        {
            InstallDisplayLossWatch();
            qWarning("QPainter::begin: Paint device returned engine == 0");
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "Paint device")
        << "other warnings are passed on and change nothing";
}

} // namespace
} // namespace pxr9::app
