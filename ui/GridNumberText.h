#pragma once
// Whole numbers in cell texts, read the way the C library's atoi reads them (leading white space,
// an optional sign, then the digits; 0 when the text does not start with one), and fixed-point
// formatting. Decimal numbers are read with LeadingNumber (NumericText.h).

#include "platform/core/CString.h"

namespace pxr9::ui {

[[nodiscard]] long long ReadLeadingInteger(const CString& text);
// The value as "%.<decimals>f" writes it (fixed point, rounded).
[[nodiscard]] CString FormatFixed(double value, int decimals);

} // namespace pxr9::ui
