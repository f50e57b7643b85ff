#pragma once
// The sixteen period keys whose positions are the period slots of a formula definition's
// per-period parameters. The list is fixed: the trader's own period order decides only what the
// period bar shows, never where a period's values are kept.

#include "formula/FormularBlocks.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace pxr9::formula {

inline constexpr int kPeriodSlotCount = 16;
using PeriodKeyList = std::array<int, kPeriodSlotCount>;

// The last entry is unset and matches no key.
inline constexpr int kUnsetPeriodKey = std::numeric_limits<int>::min();
inline constexpr PeriodKeyList kPeriodKeys{35, 36, 1, 2, 3, 4, 37, 38, 5, 6, 7, 16, 17, 15, 8, kUnsetPeriodKey};

// The key the intraday and tick charts compute with: their parameter values are the definitions'
// default values, which their parameter dialog edits.
inline constexpr int kTimeChartPeriodKey = 0;

// The slot of a period key: its position in the list, or 0 when it is not there.
[[nodiscard]] int PeriodSlotOf(int periodKey);
// The slot of a period key; none when it is not in the list.
[[nodiscard]] std::optional<int> FindPeriodSlot(int periodKey);

// Libraries written by earlier versions kept a period's values at the period's position in the
// trader's period order (first position; 0 when the order lacked it; the fixed list when there
// was no order). Moves one row from that layout to the fixed slots.
void MoveRowToFixedSlots(FLOAT11& row, const std::vector<int>& traderOrder);

} // namespace pxr9::formula
