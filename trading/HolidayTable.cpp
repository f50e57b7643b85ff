/*
 * Keeps one shared record per holiday id, reachable through a map and an arrival-ordered list.
 */
#include "trading/HolidayTable.h"

namespace pxr9::trading {

bool HolidayTable::AddOrUpdate(const PXR9_HOLIDAY_INFO& holiday)
{
    // Overwriting through the map also changes what the list shows.
    const auto found = m_byId.find(holiday.id);
    if (found != m_byId.end()) {
        *found->second = holiday;
        return true;
    }
    auto copy = std::make_shared<PXR9_HOLIDAY_INFO>(holiday);
    m_byId.emplace(holiday.id, copy);
    m_list.push_back(std::move(copy));
    return false;
}

void HolidayTable::Clear()
{
    m_byId.clear();
    m_list.clear();
}

} // namespace pxr9::trading
