#pragma once
// The weekly trading hours of a symbol as seven day texts ("22:00-24:00. "), shifted into the
// display time zone; segments that cross midnight are split over two days.

#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// "%02u:%02u" of the minutes of the day (taken as unsigned 16-bit).
[[nodiscard]] CString FormatMinutes(std::int16_t minutes);

namespace pxr9::trading {

using DayTexts = std::array<CString, 7>; // Sunday (0) to Saturday (6)

// The texts of the records in force (state bytes 0, enabled) of the symbol, with the zone offset
// in hours.
[[nodiscard]] DayTexts BuildTradeTimeTexts(const std::vector<std::shared_ptr<const PXR9_TRADETIME_INFO>>& records,
                                           std::uint32_t symbolId, int zoneHours);

} // namespace pxr9::trading
