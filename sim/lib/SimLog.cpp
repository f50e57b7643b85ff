/*
 * Writes under one process-wide mutex, so lines from different threads do not mix.
 */
#include "sim/lib/SimLog.h"

#include <cstdio>
#include <mutex>

namespace pxr9::sim {

void SimLog(const std::string& text)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "pxr9-sim: %s\n", text.c_str());
}

} // namespace pxr9::sim
