#pragma once
// The simulated price of one symbol as a pure function of time: a sum of smoothed random
// fluctuations at scales from seconds to a year (a fractal walk around the symbol's base price),
// drawn from a hash of (seed, code id, scale, time step). Any instant can be asked in any order,
// so history of every period and the live quotes come from the same path, are consistent with each
// other (a bar's open is the previous bar's close), and are identical for the same seed.

#include "sim/lib/SymbolCatalog.h"

#include <cstdint>

namespace pxr9::sim {

class PricePath final
{
public:
    PricePath(std::uint64_t seed, const SymbolSpec& spec);

    // The buy (bid) price at a time in UTC seconds, not yet rounded to the symbol's digits.
    [[nodiscard]] double PriceAt(double time) const;
    // The traded volume of the period [start, start + seconds), a whole number of lots.
    [[nodiscard]] double VolumeOf(std::int64_t start, std::int64_t seconds) const;
    // A number in [0, 1) fixed by the seed, the code, a purpose tag and an index.
    [[nodiscard]] double Uniform(std::uint64_t tag, std::int64_t index) const;

    [[nodiscard]] const SymbolSpec& Spec() const { return m_spec; }

private:
    [[nodiscard]] double LatticeValue(int octave, std::int64_t step) const;

    std::uint64_t m_key;
    const SymbolSpec& m_spec;
    double m_volatilityPerRootSecond;
};

// Rounds a price to a number of decimals, half away from zero.
[[nodiscard]] double RoundToDigits(double price, int digits);

} // namespace pxr9::sim
