#pragma once
// K-line bars cut from a symbol's price path. Intraday bars are stamped with the end of their
// period, day bars with the 00:00 UTC name of their trading day. The newest bar is the one in
// progress: it ends at the current time.

#include "outside/barfetch/KDataRecords.h"
#include "sim/lib/PricePath.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pxr9::sim {

struct PeriodRule
{
    std::int32_t kLineType = 0;
    std::int64_t seconds = 0;
    std::int64_t alignOffset = 0; // bars start at alignOffset + k * seconds
    std::int64_t stampShift = 0;  // a bar's time = its start + stampShift
};

// The periods the feed serves: 35 (1 min), 1 (5 min), 2 (15 min), 3 (30 min), 4 (1 hour), 5 (day).
[[nodiscard]] std::optional<PeriodRule> FindPeriodRule(std::int32_t kLineType);

// Bars of one period, oldest first. count < 0: |count| bars ending with the bar that holds
// min(anchorTime, now) (anchorTime 0: now); count > 0: count bars from the bar that holds
// anchorTime on, not past the current bar. At most kMaxBarsPerDelivery bars; none before 2000.
[[nodiscard]] std::vector<FeedKLineBar> MakeBars(const PricePath& path, const PeriodRule& rule, std::int64_t anchorTime,
                                                 int count, std::int64_t now);

} // namespace pxr9::sim
