/*
 * Sorts the items of feed records into lists by key, where a key's position in the key list is its
 * slot. Lists grow with further records until ClearItems.
 */
#include "marketdata/SpreadTables.h"

#include <algorithm>

namespace pxr9::marketdata {

int SpreadTables::FindSpreadSlot(std::uint16_t key) const
{
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    return found == m_keys.end() ? 255 : static_cast<int>(found - m_keys.begin());
}

void SpreadTables::Apply(const SpreadInfoRecord& record)
{
    for (int block = 0; block < kFilledLists; ++block) {
        int slot = FindSpreadSlot(record.aKeys[block]);
        if (slot == 255) {
            m_keys.push_back(record.aKeys[block]);
            slot = static_cast<int>(m_keys.size()) - 1;
        }
        // A key past the third position is still remembered, but its items are dropped.
        if (slot >= kFilledLists)
            continue;
        const int count = std::min<int>(record.aCounts[block], kItemsPerBlock);
        auto& list = m_lists[slot];
        list.insert(list.end(), record.aBlocks[block], record.aBlocks[block] + count);
    }
}

void SpreadTables::ClearItems()
{
    // Because the keys stay, a key keeps its slot for the records that follow.
    for (auto& list : m_lists)
        list.clear();
}

} // namespace pxr9::marketdata
