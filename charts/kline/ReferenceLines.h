#pragma once
// The trader's reference prices of a code: one file per code below his user folder
// ("DrawLineData/<code id>.xml"), one empty "ReferenceLine" element with a "price" attribute per
// price, in list order. The chart draws a line at each price within its bars' range.

#include "platform/core/CString.h"

#include <vector>

namespace pxr9::kline {

// The file of the code's reference prices for the logged-in account; empty without an account.
[[nodiscard]] CString ReferenceLinePath(int codeId);
// The prices in file order; empty for a missing or unreadable file.
[[nodiscard]] std::vector<float> ReadReferenceLines(const CString& path);
// Replaces the file with the prices, creating its folder when missing; false when the folder or
// the file could not be written.
[[nodiscard]] bool WriteReferenceLines(const CString& path, const std::vector<float>& prices);

} // namespace pxr9::kline
