/*
 * Computes prices and volumes from hashes instead of stored state, so the same seed, code and time
 * give the same result in whatever order they are asked. PriceAt adds up octaves of smoothed noise
 * whose lattice points come from Uniform, and VolumeOf draws its jitter from Uniform under another
 * tag.
 */
#include "sim/lib/PricePath.h"

#include <cmath>

namespace pxr9::sim {
namespace {

// Octave j fluctuates over steps of kBaseStep * 4^j seconds: 2 s up to about a year.
constexpr int kOctaves = 13;
constexpr double kBaseStep = 2.0;
constexpr double kSecondsPerDay = 86400.0;
// Scales the octaves so that their sum moves by about the daily volatility in a day.
constexpr double kAmplitudeFactor = 1.1;

constexpr std::uint64_t kPriceTag = 0x5052494345ull;  // "PRICE"
constexpr std::uint64_t kVolumeTag = 0x564f4c554dull; // "VOLUM"

std::uint64_t Mix(std::uint64_t value)
{
    // SplitMix64 finaliser: a fast, well-spread 64-bit hash.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

double SmoothStep(double x)
{
    return x * x * (3.0 - 2.0 * x);
}

} // namespace

// Keeps a reference to the spec, which must outlive the path.
PricePath::PricePath(std::uint64_t seed, const SymbolSpec& spec)
    : m_key(Mix(seed ^ Mix(static_cast<std::uint32_t>(spec.codeId)))), m_spec(spec),
      m_volatilityPerRootSecond(spec.dailyVolatility / std::sqrt(kSecondsPerDay))
{
}

double PricePath::Uniform(std::uint64_t tag, std::int64_t index) const
{
    const std::uint64_t bits = Mix(m_key ^ Mix(tag ^ Mix(static_cast<std::uint64_t>(index))));
    // The top 53 bits fill a double's precision exactly, so the result stays below 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

double PricePath::LatticeValue(int octave, std::int64_t step) const
{
    return Uniform(kPriceTag + static_cast<std::uint64_t>(octave), step) * 2.0 - 1.0;
}

// In each octave the value glides between two lattice points, and neighbouring steps share a
// point, so the price has no jumps. A step four times longer doubles the swing, as in a random
// walk. The exponential keeps the price above zero for a positive base price.
double PricePath::PriceAt(double time) const
{
    double logMove = 0.0;
    double stepSeconds = kBaseStep;
    for (int octave = 0; octave < kOctaves; ++octave, stepSeconds *= 4.0) {
        const double position = time / stepSeconds;
        const double floorPosition = std::floor(position);
        const auto step = static_cast<std::int64_t>(floorPosition);
        const double a = LatticeValue(octave, step);
        const double b = LatticeValue(octave, step + 1);
        const double value = a + (b - a) * SmoothStep(position - floorPosition);
        logMove += value * m_volatilityPerRootSecond * std::sqrt(stepSeconds) * kAmplitudeFactor;
    }
    return m_spec.basePrice * std::exp(logMove);
}

// The jitter lies in [0.5, 1.5): at 100 lots a minute, 300 seconds give 250 to 750. The length is
// part of the tag, so volumes of short periods need not add up to that of a longer one.
double PricePath::VolumeOf(std::int64_t start, std::int64_t seconds) const
{
    const double minutes = static_cast<double>(seconds) / 60.0;
    const double jitter = 0.5 + Uniform(kVolumeTag + static_cast<std::uint64_t>(seconds), start);
    return std::max(1.0, std::round(m_spec.volumePerMinute * minutes * jitter));
}

double RoundToDigits(double price, int digits)
{
    // With 4 digits, 1.23456 becomes 12345.6, then 12346, then 1.2346.
    const double scale = std::pow(10.0, digits);
    return std::round(price * scale) / scale;
}

} // namespace pxr9::sim
