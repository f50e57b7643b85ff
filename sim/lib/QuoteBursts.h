#pragma once
// How a rate of quotes a second spreads over each second of the feed: 100 slices of 10 ms, most
// near the mean and a few carrying many times it (the bursts of an open or of news), with exactly
// the rate in every whole second. The spread of a second is a pure function of the seed and the
// second, so a run is repeatable.

#include <array>
#include <cstdint>
#include <limits>

namespace pxr9::sim {

class QuoteBursts final
{
public:
    static constexpr int kSlicesPerSecond = 100;
    static constexpr std::int64_t kSliceMs = 1000 / kSlicesPerSecond;
    using Slices = std::array<std::uint32_t, kSlicesPerSecond>;

    QuoteBursts(std::uint32_t perSecond, std::uint64_t seed);

    [[nodiscard]] std::uint32_t PerSecond() const { return m_perSecond; }
    // The quotes of each slice of a second (UTC seconds); they add up to PerSecond().
    [[nodiscard]] const Slices& Of(std::int64_t second);

private:
    [[nodiscard]] Slices Spread(std::int64_t second) const;

    std::uint32_t m_perSecond;
    std::uint64_t m_seed;
    std::int64_t m_second = std::numeric_limits<std::int64_t>::min(); // the second m_slices are of
    Slices m_slices{};
};

} // namespace pxr9::sim
