#include "app/ForeignExitGuard.h"

#include "foundation/RunLog.h"

#include <atomic>
#include <cstdlib>

namespace pxr9::app {
namespace {

// Plain atomics: they have no destructors, so they are valid while the exit handlers run.
std::atomic<bool> g_orderlyExit{false};
std::atomic<bool> g_guardRan{false};

// The exit status of a program its environment ended.
constexpr int kForeignExitStatus = 1;

void OnExit()
{
    if (g_orderlyExit.load() || g_guardRan.exchange(true))
        return;
    WriteRunLog(1, L"The program is ended from outside its own shutdown (was the display connection lost?); it "
                   L"stops at once.");
    std::_Exit(kForeignExitStatus);
}

} // namespace

void ArmForeignExitGuard()
{
    std::atexit(OnExit);
}

void NoteOrderlyExit()
{
    g_orderlyExit.store(true);
}

} // namespace pxr9::app
