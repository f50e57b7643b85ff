#include "sim/lib/QuoteBursts.h"

#include <algorithm>
#include <numeric>

namespace pxr9::sim {
namespace {

constexpr double kBurstShare = 0.05;  // the share of slices that carry a burst
constexpr double kBurstHeight = 12.0; // a burst's extra weight, at most, in quiet slices' means

std::uint64_t Mix(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

double Uniform(std::uint64_t seed, std::int64_t second, int slice, int draw)
{
    const std::uint64_t bits =
        Mix(seed ^ Mix(static_cast<std::uint64_t>(second) ^ Mix(static_cast<std::uint64_t>(slice * 4 + draw))));
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

} // namespace

QuoteBursts::QuoteBursts(std::uint32_t perSecond, std::uint64_t seed) : m_perSecond(perSecond), m_seed(seed) {}

const QuoteBursts::Slices& QuoteBursts::Of(std::int64_t second)
{
    if (second != m_second) {
        m_slices = Spread(second);
        m_second = second;
    }
    return m_slices;
}

QuoteBursts::Slices QuoteBursts::Spread(std::int64_t second) const
{
    // Whole-number weights, so the shares below are exact: at most 2^24 each, and the rate at most
    // 2^32, keep every product within 64 bits.
    constexpr double kWeightUnit = 1u << 19;
    std::array<std::uint64_t, kSlicesPerSecond> weights{};
    for (int slice = 0; slice < kSlicesPerSecond; ++slice) {
        double weight = 0.5 + Uniform(m_seed, second, slice, 0);
        if (Uniform(m_seed, second, slice, 1) < kBurstShare)
            weight += kBurstHeight * (0.5 + 0.5 * Uniform(m_seed, second, slice, 2));
        weights[slice] = static_cast<std::uint64_t>(weight * kWeightUnit);
    }
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
    // Each slice takes the whole part of its share; the quotes left go to the largest remainders,
    // so the second carries exactly the rate.
    Slices slices{};
    std::array<std::pair<std::uint64_t, int>, kSlicesPerSecond> remainders{};
    std::uint64_t given = 0;
    for (int slice = 0; slice < kSlicesPerSecond; ++slice) {
        const std::uint64_t share = m_perSecond * weights[slice];
        slices[slice] = static_cast<std::uint32_t>(share / total);
        given += slices[slice];
        remainders[slice] = {share % total, slice};
    }
    std::sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::uint64_t index = 0; given + index < m_perSecond; ++index)
        ++slices[remainders[index].second];
    return slices;
}

} // namespace pxr9::sim
