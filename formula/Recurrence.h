#pragma once
// Recurrences out[j] = next(out[j - 1], j), as the exponential and weighted moving averages are
// defined. A long range is computed as two interleaved chains, so the processor overlaps their
// steps instead of waiting on one long chain of divisions. The second chain starts some bars
// before the middle from an arbitrary value; because each step shrinks a difference in the
// previous value by `factor`, it has met the first chain by the middle. The results are exactly
// those of the plain loop: unless both chains hold bit for bit the same value at the middle, the
// second half is computed again from the first chain's value.

#include <bit>
#include <cmath>
#include <cstdint>

namespace pxr9::formula::detail {

// out[first] holds the start value; fills out[first + 1 .. last]. factor: how much a step shrinks
// a difference in its previous value (|d next / d previous|); seed(j): a start value for the
// second chain at bar j.
template <class Next, class Seed>
void SolveRecurrence(double* out, int first, int last, double factor, Next next, Seed seed)
{
    const auto serial = [&](int from) {
        double value = out[from];
        for (int j = from + 1; j <= last; ++j) {
            value = next(value, j);
            out[j] = value;
        }
    };
    constexpr double kLargestFactor = 0.999;
    if (!(factor >= 0.0 && factor <= kLargestFactor)) {
        serial(first);
        return;
    }
    // Steps after which a difference has shrunk below 2^-64 of itself.
    const double steps = factor > 0.0 ? -64.0 * std::log(2.0) / std::log(factor) : 0.0;
    const int warmUp = static_cast<int>(std::ceil(steps)) + 8;
    const int span = last - first;
    constexpr int kShortestSplitSpan = 4096;
    if (span < 8 * warmUp || span < kShortestSplitSpan) {
        serial(first);
        return;
    }
    const int middle = first + (span + warmUp) / 2;
    int a = first + 1;
    int b = middle - warmUp + 1;
    double valueA = out[first];
    double valueB = seed(b - 1);
    for (; b <= middle; ++a, ++b) {
        valueA = next(valueA, a);
        out[a] = valueA;
        valueB = next(valueB, b);
    }
    const double secondAtMiddle = valueB;
    for (; a <= middle; ++a, ++b) {
        valueA = next(valueA, a);
        out[a] = valueA;
        valueB = next(valueB, b);
        out[b] = valueB;
    }
    for (; b <= last; ++b) {
        valueB = next(valueB, b);
        out[b] = valueB;
    }
    if (std::bit_cast<std::uint64_t>(secondAtMiddle) != std::bit_cast<std::uint64_t>(out[middle])) {
        serial(middle);
    }
}

} // namespace pxr9::formula::detail
