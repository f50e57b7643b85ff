/*
 * Guards the map of lists with one mutex and hands out copies, so a caller holds no reference into
 * the map once a call has returned.
 */
#include "marketdata/ListPositionIndex.h"

namespace pxr9::marketdata {

void ListPositionIndex::AddList(int listKey)
{
    std::lock_guard lock(m_mutex);
    // A list already held keeps its positions.
    m_lists.try_emplace(listKey);
}

void ListPositionIndex::ReplaceList(int listKey, Positions positions)
{
    std::lock_guard lock(m_mutex);
    m_lists[listKey] = std::move(positions);
}

// A list that is not held and a code missing from its list give the same empty result.
std::optional<int> ListPositionIndex::GetPosition(int listKey, int codeId) const
{
    std::lock_guard lock(m_mutex);
    const auto list = m_lists.find(listKey);
    if (list == m_lists.end())
        return std::nullopt;
    const auto position = list->second.find(codeId);
    if (position == list->second.end())
        return std::nullopt;
    return position->second;
}

std::vector<int> ListPositionIndex::GetListKeys() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> keys;
    keys.reserve(m_lists.size());
    for (const auto& [listKey, positions] : m_lists)
        keys.push_back(listKey);
    return keys;
}

} // namespace pxr9::marketdata
