#pragma once
// The text forms of prices, volumes and amounts that every quote, position and money field shows:
// "---" for no value (the quote store's invalid marker, or a zero where zero means "none").

#include "platform/core/CString.h"

// v at n decimals, nudged by 10^-(n+2) so that halves round up; "0.00" for a zero at n decimals.
[[nodiscard]] CString FormatPrice(int n, double v);
void FormatPrice(CString& text, int n, double v);
// As FormatPrice when forced or not zero at n decimals; else "---".
[[nodiscard]] CString FormatPriceOrDash(bool force, int n, double v);
// "---" for the invalid marker, or (unless forced) for a zero at 4 decimals; else v at n decimals.
[[nodiscard]] CString FormatFloatPrice(int n, float v, bool force);
// v rounded to 2 decimals; "0.00" when it is 0 at 3 decimals.
[[nodiscard]] CString FormatTwoDecimals(double v);
// "1.5M", "12K", "999"; "---" for the invalid marker.
[[nodiscard]] CString FormatVolume(float v);
// As FormatVolume, but only positive amounts get a suffix.
[[nodiscard]] CString FormatAmount(float v);
