/*
 * Keeps ticks ordered by index, mixing live ticks (nIndex 1) with delivered ones (nIndex 0). The
 * lookups are binary searches, so the order must hold after each change. m_liveCount must follow
 * each change as well, because TrimLive works out its surplus from it.
 */
#include "marketdata/TickSeries.h"

#include <algorithm>

namespace {

bool IndexBefore(const TickSeries::Entry& entry, std::uint32_t index)
{
    return entry.index < index;
}

} // namespace

std::ptrdiff_t TickSeries::Find(std::uint32_t index) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), index, IndexBefore);
    if (found == m_entries.end() || found->index != index)
        return -1;
    return found - m_entries.begin();
}

void TickSeries::AppendLive(std::uint32_t index, const TickItem& item)
{
    Entry entry{index, item};
    entry.item.nIndex = 1;
    if (!m_entries.empty() && m_entries.back().index >= index) {
        // Not after the stored ticks: replace or insert in order.
        const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), index, IndexBefore);
        if (found != m_entries.end() && found->index == index) {
            // The replaced entry leaves the count because the new one is added below: with 3 live
            // ticks, replacing a live one keeps 3, replacing a delivered one makes 4.
            m_liveCount -= found->IsLive() ? 1 : 0;
            *found = entry;
        } else
            m_entries.insert(found, entry);
    } else
        m_entries.push_back(entry);
    ++m_liveCount;
}

void TickSeries::PutDelivered(const std::vector<Entry>& ticks)
{
    std::vector<Entry> added;
    for (Entry tick : ticks) {
        tick.item.nIndex = 0;
        const std::ptrdiff_t position = Find(tick.index);
        if (position < 0) {
            // New ticks are gathered apart so that Find still searches an ordered list. They must
            // come in ascending order without repeats, since inplace_merge needs both halves
            // sorted.
            added.push_back(tick);
            continue;
        }
        Entry& stored = m_entries[static_cast<std::size_t>(position)];
        m_liveCount -= stored.IsLive() ? 1 : 0;
        stored = tick;
    }
    if (added.empty())
        return;
    const std::size_t oldSize = m_entries.size();
    m_entries.insert(m_entries.end(), added.begin(), added.end());
    const auto byIndex = [](const Entry& a, const Entry& b) { return a.index < b.index; };
    std::inplace_merge(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(oldSize), m_entries.end(),
                       byIndex);
}

// The tick at index itself stays, as do delivered ticks after it. With live 10, 12, 13 and
// delivered 11, index 10 leaves 10 and 11, and the count drops from 3 to 1.
void TickSeries::DropLiveAfter(std::uint32_t index)
{
    const auto first = std::upper_bound(m_entries.begin(), m_entries.end(), index,
                                        [](std::uint32_t i, const Entry& entry) { return i < entry.index; });
    const auto kept = std::remove_if(first, m_entries.end(), [](const Entry& entry) { return entry.IsLive(); });
    m_liveCount -= static_cast<std::size_t>(m_entries.end() - kept);
    m_entries.erase(kept, m_entries.end());
}

void TickSeries::TrimLive(std::size_t keep)
{
    // Returning early keeps the unsigned subtraction below from wrapping.
    if (m_liveCount <= keep)
        return;
    std::size_t surplus = m_liveCount - keep;
    auto out = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Live ticks with the lowest indexes go first: 5 live with keep 3 loses two, while
        // delivered ticks stay.
        if (surplus > 0 && it->IsLive()) {
            --surplus;
            continue;
        }
        *out++ = *it;
    }
    m_entries.erase(out, m_entries.end());
    m_liveCount = keep;
}
