#pragma once
// The typing rule of the numeric trade edit: a typed key passes only while the text stays a number
// being written (digits, at most one point, a leading minus when negatives are allowed) with at
// most the edit's decimals and not above its maximum. Values below the minimum pass while typing
// (0.0 is on its way to 0.05); the owner checks the finished number.

#include "platform/core/CString.h"

namespace pxr9::widgetry {

[[nodiscard]] bool IsTradeEditTextAccepted(const CString& text, int decimals, double minimum, double maximum);

} // namespace pxr9::widgetry
