/*
 * Writes each line to standard error and then to the sink, or to a bounded waiting list while
 * there is none.
 */
#include "platform/core/CoreLog.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace pxr9::core {
namespace {

struct CoreLogState
{
    std::mutex mutex;
    CoreLogSink sink;
    std::vector<std::string> pending; // lines written before a sink was named
};

CoreLogState& State()
{
    static CoreLogState state;
    return state;
}

} // namespace

void SetCoreLogSink(CoreLogSink sink)
{
    // The sink runs with the mutex held, here and in CoreLog, so waiting lines go out before newer
    // ones and a sink must not call either function.
    CoreLogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
    if (!state.sink)
        return;
    for (const std::string& line : state.pending)
        state.sink(line);
    state.pending.clear();
}

void CoreLog(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    CoreLogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.sink)
        state.sink(line);
    else if (state.pending.size() < kMaxPendingCoreLogLines)
        state.pending.push_back(line);
}

} // namespace pxr9::core
