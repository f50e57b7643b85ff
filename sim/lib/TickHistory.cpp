/*
 * Computes trades on demand from their index and the price path; nothing is stored here. A request
 * is first reduced to a range of indices that exist at the given time, then each index is turned
 * into a trade.
 */
#include "sim/lib/TickHistory.h"

#include "outside/barfetch/FeedProtocol.h"
#include "sim/lib/TradingDay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pxr9::sim {
namespace {

constexpr std::uint64_t kTickVolumeTag = 0x5449434b56ull; // "TICKV"
constexpr double kMaxLotsPerTick = 20;

} // namespace

// Rounds down, so a time before the epoch gives a negative index, which MakeTicks answers with no
// trades.
std::int32_t NewestTickIndex(std::int64_t now)
{
    return static_cast<std::int32_t>(FloorDiv(now - kTickEpoch, kTickSpacing));
}

std::vector<TickItem> MakeTicks(const PricePath& path, std::int32_t index, int count, std::int64_t now)
{
    std::vector<TickItem> ticks;
    const std::int32_t newest = NewestTickIndex(now);
    if (count == 0 || newest < 0)
        return ticks;
    if (index < 0 || index > newest)
        index = newest;
    const std::int64_t wanted = std::min<std::int64_t>(std::abs(count), barfetch::kMaxTicksPerDelivery);
    // Index 100 with count -5 gives 96 to 100, with count 5 it gives 100 to 104. Either end may be
    // cut, at 0 or at the newest, so fewer trades can come back. The 64-bit sums can't overflow
    // near the largest index.
    const std::int64_t first = count < 0 ? std::max<std::int64_t>(0, index - wanted + 1) : index;
    const std::int64_t last = count < 0 ? index : std::min<std::int64_t>(newest, index + wanted - 1);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t time = kTickEpoch + i * kTickSpacing;
        TickItem tick{};
        tick.nTime = static_cast<std::int32_t>(time);
        tick.fPrice = static_cast<float>(RoundToDigits(path.PriceAt(static_cast<double>(time)), path.Spec().digits));
        tick.fVolume = static_cast<float>(1 + std::floor(path.Uniform(kTickVolumeTag, i) * kMaxLotsPerTick));
        tick.nIndex = static_cast<std::int32_t>(i);
        ticks.push_back(tick);
    }
    return ticks;
}

} // namespace pxr9::sim
