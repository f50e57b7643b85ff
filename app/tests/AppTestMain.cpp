// The main of the shell's test program. The signal watcher's tests send SIGUSR1 and SIGUSR2 to the
// program: like the terminal's main, this one blocks them before any thread exists, so no thread
// (Qt's, the libraries', a test's) can be ended by one. The programs the tests start do not inherit
// the mask (the sandbox clears it for them).

#include "app/SignalWatcher.h"
#include "testsupport/WindowTestMain.h"

#include <csignal>

int main(int argc, char** argv)
{
    constexpr int kWatchedInTests[] = {SIGUSR1, SIGUSR2};
    pxr9::app::BlockSignals(kWatchedInTests);
    return pxr9::testing::RunWindowTests(argc, argv);
}
