/*
 * Finds processes by scanning /proc and waits for them by polling. Both public waits hand a
 * condition to WaitUntil, which tests it repeatedly until it holds or the time is up.
 */
#include "updater/lib/ProcessWait.h"

#include "platform/core/Clock.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kPollMs = 100;

bool IsRunning(pid_t pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists
    // but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

template <class Predicate>
bool WaitUntil(Predicate done, std::int64_t timeoutMs)
{
    const std::int64_t deadline = core::NowMs() + timeoutMs;
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still gets one check.
        if (done())
            return true;
        if (core::NowMs() >= deadline)
            return false;
        Sleep(kPollMs);
    }
}

} // namespace

std::vector<pid_t> FindProcessesOf(const fs::path& executable)
{
    std::vector<pid_t> found;
    std::error_code error;
    const fs::path wanted = fs::weakly_canonical(executable, error);
    if (error)
        return found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkError;
        // Links that cannot be read, such as those of processes that have just ended, are skipped.
        const fs::path target = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && target == wanted)
            found.push_back(static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10)));
    }
    return found;
}

bool WaitForProgramExit(const fs::path& executable, std::int64_t timeoutMs)
{
    return WaitUntil([&] { return FindProcessesOf(executable).empty(); }, timeoutMs);
}

bool WaitForProcessExit(pid_t pid, std::int64_t timeoutMs)
{
    // kill treats 0 and negative ids as process groups, so these count as ended without asking.
    return WaitUntil([&] { return pid <= 0 || !IsRunning(pid); }, timeoutMs);
}

} // namespace pxr9::updater
