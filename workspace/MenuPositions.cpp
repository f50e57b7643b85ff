/*
 * Tracks where each popup stands in the bar, moving the entries behind the chart submenu by one as
 * it comes and goes, so that removal undoes insertion.
 */
#include "workspace/MenuPositions.h"

#include <cstddef>

namespace pxr9::workspace {

void MenuPositions::Reset()
{
    m_positions = {0, 1, -1, 2, 3, 4, 5, 6};
}

int MenuPositions::At(int entry) const
{
    return entry >= 0 && entry < kCount ? m_positions[static_cast<std::size_t>(entry)] : -1;
}

int MenuPositions::InsertChart()
{
    if (HasChartSubmenu())
        return ChartPosition();
    const int after = m_positions[1];
    for (int entry = 0; entry < kCount; ++entry) {
        int& position = m_positions[static_cast<std::size_t>(entry)];
        // On a fresh bar `after` is 1, so 2..6 become 3..7 and the chart entry takes the freed
        // position 2.
        if (entry != kChartEntry && position > after)
            ++position;
    }
    m_positions[kChartEntry] = after + 1;
    return after + 1;
}

int MenuPositions::RemoveChart()
{
    const int removed = ChartPosition();
    if (removed < 0)
        return -1;
    for (int& position : m_positions) {
        if (position > removed)
            --position;
    }
    m_positions[kChartEntry] = -1;
    return removed;
}

} // namespace pxr9::workspace
