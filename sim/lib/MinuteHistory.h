#pragma once
// The minute line of one trading day: point 0 at the session's start (the day's reference price),
// then one point at the end of every minute that has ended, with its price, the running
// volume-weighted average price and the minute's volume.

#include "outside/barfetch/KDataRecords.h"
#include "sim/lib/PricePath.h"

#include <cstdint>
#include <vector>

namespace pxr9::sim {

struct MinuteDay
{
    UptrendDelivery header{};
    std::vector<FeedUptrendItem> items;
};

// A day not begun yet has no points; its reference price is still given.
[[nodiscard]] MinuteDay MakeMinuteDay(const PricePath& path, std::int64_t day, std::int64_t now);

} // namespace pxr9::sim
