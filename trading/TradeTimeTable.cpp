/*
 * Keeps each trade time in a map by id and in an arrival-ordered list, both sharing one immutable
 * copy. Every change must reach both, because updates and removals by id find the list element
 * through the map's pointer.
 */
#include "trading/TradeTimeTable.h"

#include <algorithm>

namespace pxr9::trading {

void TradeTimeTable::AddOrUpdate(const PXR9_TRADETIME_INFO& record)
{
    auto copy = std::make_shared<const PXR9_TRADETIME_INFO>(record);
    const auto found = m_byId.find(record.id);
    if (found == m_byId.end()) {
        m_byId.emplace(record.id, copy);
        m_list.push_back(std::move(copy));
        return;
    }
    // The new record takes the old one's place, so an update keeps the arrival order. The list
    // goes first, while found->second still holds the old pointer to search for.
    std::replace(m_list.begin(), m_list.end(), found->second, copy);
    found->second = std::move(copy);
}

void TradeTimeTable::Remove(std::uint32_t tradeTimeId)
{
    const auto found = m_byId.find(tradeTimeId);
    if (found == m_byId.end())
        return;
    const auto inList = std::find(m_list.begin(), m_list.end(), found->second);
    if (inList != m_list.end())
        m_list.erase(inList);
    m_byId.erase(found);
}

void TradeTimeTable::RemoveSymbol(std::uint32_t symbolId)
{
    std::erase_if(m_list, [symbolId](const TradeTimePtr& record) { return record->symbolid == symbolId; });
    std::erase_if(m_byId, [symbolId](const auto& entry) { return entry.second->symbolid == symbolId; });
}

void TradeTimeTable::Clear()
{
    m_byId.clear();
    m_list.clear();
}

} // namespace pxr9::trading
