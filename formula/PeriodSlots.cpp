/*
 * Finds a period's slot by a linear search of the fixed key list, and uses the same list to
 * rearrange rows stored in a trader's order.
 */
#include "formula/PeriodSlots.h"

#include <algorithm>

namespace pxr9::formula {

int PeriodSlotOf(int periodKey)
{
    // An unlisted key gives the same slot as key 35; use FindPeriodSlot to tell them apart.
    return FindPeriodSlot(periodKey).value_or(0);
}

std::optional<int> FindPeriodSlot(int periodKey)
{
    const auto found = std::find(kPeriodKeys.begin(), kPeriodKeys.end(), periodKey);
    if (found == kPeriodKeys.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - kPeriodKeys.begin());
}

void MoveRowToFixedSlots(FLOAT11& row, const std::vector<int>& traderOrder)
{
    if (traderOrder.empty()) {
        return; // without an order of its own the earlier versions used the fixed list as well
    }
    // The loop overwrites the row while still reading old positions, so it reads from a copy.
    const FLOAT11 older = row;
    const auto olderSlotOf = [&traderOrder](int periodKey) {
        const std::size_t used = std::min<std::size_t>(traderOrder.size(), kPeriodSlotCount);
        const auto end = traderOrder.begin() + static_cast<std::ptrdiff_t>(used);
        const auto found = std::find(traderOrder.begin(), end, periodKey);
        return found == end ? 0 : static_cast<int>(found - traderOrder.begin());
    };
    for (int slot = 0; slot < kPeriodSlotCount; ++slot) {
        if (kPeriodKeys[static_cast<std::size_t>(slot)] != kUnsetPeriodKey) {
            // With the order {1, 5}, key 5 (slot 8) takes old value 1, and unlisted key 35 takes
            // old value 0.
            row.values[slot] = older.values[olderSlotOf(kPeriodKeys[static_cast<std::size_t>(slot)])];
        }
    }
}

} // namespace pxr9::formula
