#pragma once
// The texts and numbers a quick-trade tile shows: prices at the product's digits, the split of a
// price into the small prefix, the big digits and the small tail, the spread in points, the digits
// and pips ratio of a product the trade store does not know, and the quote time.

#include "platform/core/CString.h"

#include <cstdint>

namespace pxr9::tradetiles {

// The price with `digits` decimals; a tiny amount is added first so that a binary value just
// below a decimal boundary shows the decimal a trader expects.
[[nodiscard]] CString FormatTilePrice(double price, int digits);

struct BigDigits
{
    CString prefix;
    CString big;
    CString tail;
};

// Splits a price text for the trade buttons by the pips ratio (1.23456 at ratio 10: "1.23", "45",
// "6"; 1234.56 at ratio 1: "1234.", "56", ""; a text too short for two big digits goes whole into
// the tail).
[[nodiscard]] BigDigits SplitBigDigits(const CString& text, int pipsRatio);

// The spread in points: (buy - sell) / (10^-digits x pips ratio), both prices rounded half-up to
// the digits first; a divisor of 0 or below counts as 1.
[[nodiscard]] double TileSpread(double buy, double sell, int digits, int pipsRatio);

struct ProductDigits
{
    int digits = 5;
    int pipsRatio = 10;
};

// Digits and pips ratio by the code alone, for a product without a trade symbol: the configured
// silver code or "LLS" 3/1; the configured gold code, "LLG", "CLWTI" or "USDX" 2/1; a yen pair 3/10;
// any other code 5/10.
[[nodiscard]] ProductDigits DigitsByCode(const CString& code, const CString& silverCode, const CString& goldCode);

// Whether a quote time is shown as a clock time: 0 and times at or beyond 2,147,483,649,000 (the
// feed's marker of an unknown time) show "---".
[[nodiscard]] bool IsKnownQuoteTime(std::int64_t seconds);

} // namespace pxr9::tradetiles
