#pragma once
// The ticks of one code, ordered by the feed's running tick index, in one sorted array: live ticks
// are appended at the end and deliveries merge in one pass, so neither costs an allocation per tick.
// A tick is delivered (from the feed) or live (appended from a live quote). Not thread-safe: the
// tick store guards it.

#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <vector>

class TickSeries
{
public:
    struct Entry
    {
        std::uint32_t index = 0;
        TickItem item{}; // item.nIndex holds the live mark: 0 delivered, 1 live
        [[nodiscard]] bool IsLive() const { return item.nIndex != 0; }
    };

    [[nodiscard]] bool Empty() const { return m_entries.empty(); }
    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    [[nodiscard]] const Entry& At(std::size_t position) const { return m_entries[position]; }
    [[nodiscard]] const Entry& Front() const { return m_entries.front(); }
    [[nodiscard]] const Entry& Back() const { return m_entries.back(); }
    // Position of the tick with that index; -1 when none.
    [[nodiscard]] std::ptrdiff_t Find(std::uint32_t index) const;
    [[nodiscard]] std::size_t LiveCount() const { return m_liveCount; }

    // Appends a live tick after every stored one.
    void AppendLive(std::uint32_t index, const TickItem& item);
    // Stores delivered ticks (`ticks` ascending by index, one per index), replacing stored ones.
    void PutDelivered(const std::vector<Entry>& ticks);
    // Removes the live ticks stored after `index`.
    void DropLiveAfter(std::uint32_t index);
    // Removes the oldest live ticks until at most `keep` remain.
    void TrimLive(std::size_t keep);

private:
    std::vector<Entry> m_entries; // ascending index
    std::size_t m_liveCount = 0;
};
