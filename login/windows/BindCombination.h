#pragma once
// The account combinations (the login logic's lookup codes 4100 to 4114) that decide the order of
// a binding: which ones bind the real account first, and which ones bind the demo account after a
// successful real binding.

namespace pxr9::login {

inline constexpr int kCombinationRealFirst = 4102;
inline constexpr int kCombinationRealThenDemoA = 4103;
inline constexpr int kCombinationRealThenDemoB = 4110;

[[nodiscard]] constexpr bool ChainsDemoAfterReal(int combination)
{
    return combination == kCombinationRealThenDemoA || combination == kCombinationRealThenDemoB;
}

[[nodiscard]] constexpr bool BindsRealFirst(int combination)
{
    return combination == kCombinationRealFirst || ChainsDemoAfterReal(combination);
}

} // namespace pxr9::login
