/*
 * Keeps one process-wide handler behind a mutex and passes log lines to it, or failures and
 * notable events to stderr when none is set.
 */
#include "outside/barfetch/Log.h"

#include <cstdio>
#include <mutex>

namespace pxr9::barfetch {
namespace {

std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogHandler& Handler()
{
    static LogHandler handler;
    return handler;
}

} // namespace

void SetLogHandler(LogHandler handler)
{
    std::lock_guard lock(HandlerMutex());
    Handler() = std::move(handler);
}

void Log(int level, const std::string& text)
{
    LogHandler handler;
    {
        // Only the copy is made under the lock, so a running handler may itself call Log or
        // SetLogHandler without deadlocking.
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) {
        handler(level, text);
        return;
    }
    if (level <= 2)
        std::fprintf(stderr, "[barfetch %d] %s\n", level, text.c_str());
}

} // namespace pxr9::barfetch
