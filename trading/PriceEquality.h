#pragma once
// Price comparison at a symbol's digits.

// True when b - t < a < b + t with t = 10^-(digits + 1) (digits -3 gives t = 100).
[[nodiscard]] bool IsPriceEqual(int digits, double a, double b);
