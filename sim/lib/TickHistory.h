#pragma once
// The tick-by-tick trades of a symbol: one trade every kTickSpacing seconds since kTickEpoch,
// numbered by a running index, so index and time convert into each other.

#include "outside/barfetch/KDataRecords.h"
#include "sim/lib/PricePath.h"

#include <cstdint>
#include <vector>

namespace pxr9::sim {

inline constexpr std::int64_t kTickEpoch = 1577836800; // 2020-01-01 00:00 UTC
inline constexpr std::int64_t kTickSpacing = 3;

// The index of the newest trade at a time.
[[nodiscard]] std::int32_t NewestTickIndex(std::int64_t now);

// Trades in ascending index. A negative index (or one beyond the newest) means the newest.
// count < 0: |count| trades ending at the index; count > 0: count trades from the index on, not
// past the newest. At most kMaxTicksPerDelivery trades.
[[nodiscard]] std::vector<TickItem> MakeTicks(const PricePath& path, std::int32_t index, int count, std::int64_t now);

} // namespace pxr9::sim
