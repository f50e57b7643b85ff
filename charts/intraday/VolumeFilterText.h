#pragma once
// The full-page tick list's volume filter as the trader types it: whole numbers of digits, with K
// for thousands and M for millions ("5K" = 5000, "1M" = 1000000); an empty text is 0 (no bound).

#include "platform/core/CString.h"

#include <optional>

namespace pxr9::intraday {

struct VolumeFilterBounds
{
    float minimum = 0;
    float maximum = 0; // 0: no upper bound
};

// The bounds of the two texts; none when a text holds anything else, a value is too large, the
// minimum lies above a maximum, or the maximum text reads 0.
[[nodiscard]] std::optional<VolumeFilterBounds> ParseVolumeFilter(const CString& minimumText,
                                                                  const CString& maximumText);

} // namespace pxr9::intraday
