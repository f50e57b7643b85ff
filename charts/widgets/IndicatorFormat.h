#pragma once
// How the charts write an indicator's numbers and which fixed levels its pane shows, by the
// indicator's name: one table built into the program. An indicator the table does not know is
// written with the symbol's price digits by its caller.

#include "platform/core/CString.h"

// Precision codes: 0 and above are decimals (large values abbreviated with K and M); the negative
// ones choose a formatter of the quote views.
inline constexpr int kPrecisionPrice = -1;  // the symbol's price digits
inline constexpr int kPrecisionVolume = -2; // as a volume
inline constexpr int kPrecisionAmount = -3; // as an amount

struct IndicatorFormatEntry
{
    const wchar_t* name; // the formula's name, compared exactly
    int scalePrecision;  // the value axis's labels
    int valuePrecision;  // values in the pane titles and the cross-hair label
    int levelCount;      // fixed levels of the pane, 0 or 5
    const float* levels; // null without levels
};

// The entry of the formula named `name` (case-sensitive); null when the table has none. Entries
// live as long as the program and never change.
[[nodiscard]] const IndicatorFormatEntry* FindIndicatorFormat(const CString& name);

// `value` written by precision code `precision`; `priceDigits` serves the price code.
CString& FormatIndicatorValue(CString& text, int precision, float value, int priceDigits);

// The decimals a precision code stands for on a value scale: the price digits for the price code,
// none for the volume and amount codes.
[[nodiscard]] int DecimalsOfPrecision(int precision, int priceDigits);
