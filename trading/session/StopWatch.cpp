/*
 * Scales the platform clock's milliseconds to nanoseconds, so the count moves in steps of
 * 1,000,000.
 */
#include "trading/session/StopWatch.h"

#include "platform/core/Clock.h"

std::int64_t StopWatch::Now()
{
    return pxr9::core::NowMs() * 1'000'000;
}
