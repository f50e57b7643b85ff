#pragma once
// The spread tables the feed delivers: up to three lists of 12-byte items, each selected by the
// position of its 16-bit key in the key list. Items are carried unread. Not thread-safe: the
// dictionary guards it with its lock.

#include "outside/barfetch/KDataRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pxr9::marketdata {

class SpreadTables final
{
public:
    static constexpr int kFilledLists = 3;
    static constexpr int kItemsPerBlock = 51;

    // Files the items of the record's three blocks; keys beyond the third position get no items.
    // An item count above the block's 51 items is taken as 51.
    void Apply(const SpreadInfoRecord& record);
    // Empties the lists; the key list stays.
    void ClearItems();
    // The slot of a key (255 when absent).
    [[nodiscard]] int FindSpreadSlot(std::uint16_t key) const;
    [[nodiscard]] const std::vector<SpreadItem>& Items(int slot) const { return m_lists.at(slot); }

private:
    std::array<std::vector<SpreadItem>, 4> m_lists;
    std::vector<std::uint16_t> m_keys;
};

} // namespace pxr9::marketdata
