#pragma once
// Conversions the formula functions share.

#include <cmath>
#include <cstdint>
#include <limits>

namespace pxr9::formula::detail {

// Truncation toward zero into a 32-bit integer; out-of-range values saturate and not-a-number
// gives 0, so a period or selector read from data can never overflow.
[[nodiscard]] inline std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// An index computed in 64 bits, saturated into the 32-bit range of a series' begin and end.
[[nodiscard]] inline std::int32_t ClampIndex(std::int64_t index)
{
    if (index < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (index > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(index);
}

} // namespace pxr9::formula::detail
