// When the X11 platform warns that the display connection broke (and is about to call exit()),
// the terminal saves the session, stops at once with status 1 and notes why in the run log; other
// warnings pass.

#include "app/DisplayLossWatch.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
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

// The session is saved before the stop; a warning the save itself raises stops nothing twice.
TEST(DisplayLossWatchDeathTest, TheSessionIsSavedOnceBeforeTheStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallDisplayLossWatch();
            int saves = 0;
            SetDisplayLossSave([&saves] {
                ++saves;
                qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                std::fprintf(stderr, "session saved %d time(s)\n", saves);
            });
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "session saved 1 time\\(s\\)");
}

} // namespace
} // namespace pxr9::app
