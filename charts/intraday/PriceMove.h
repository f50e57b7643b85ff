#pragma once
// Whether a price rose, fell or stayed against a reference, as the quote panels colour it: a
// difference counts only beyond a tenth of the symbol's smallest price step.

namespace pxr9::intraday {

enum class PriceMove
{
    Flat,
    Rising,
    Falling,
};

// `digits` are the symbol's decimals; the threshold is 10^-(digits + 1) as a float.
[[nodiscard]] PriceMove ComparePrice(float value, float reference, int digits);
// The decimals the quote panels compare a code's prices at (3 when the dictionary has none).
[[nodiscard]] int CompareDigits(int codeId);
// The configuration colour slot of a move: 35 rising, 37 falling, 36 flat.
[[nodiscard]] int MoveColourSlot(PriceMove move);
// Whether a quote field holds a value: not the store's missing marker (nor NaN), and not zero at
// four decimals unless zero is allowed.
[[nodiscard]] bool HasNonZeroValue(float value, bool zeroAllowed);

} // namespace pxr9::intraday
