/*
 * Keeps the bars in one array sorted by unsigned time and finds them by binary search. Put goes
 * through FindOrInsert, and both ways of inserting must leave the times ascending, since every
 * search here relies on that order. A reference or index lasts until the next insertion or
 * removal.
 */
#include "marketdata/KLineSeries.h"

#include <algorithm>

std::ptrdiff_t KLineSeries::Find(std::uint32_t time) const
{
    const auto found = std::lower_bound(m_bars.begin(), m_bars.end(), time, Before);
    if (found == m_bars.end() || static_cast<std::uint32_t>(found->time) != time)
        return -1;
    return found - m_bars.begin();
}

std::size_t KLineSeries::UpperBound(std::uint32_t time) const
{
    const auto found = std::upper_bound(m_bars.begin(), m_bars.end(), time, [](std::uint32_t t, const KLineBar& bar) {
        return t < static_cast<std::uint32_t>(bar.time);
    });
    return static_cast<std::size_t>(found - m_bars.begin());
}

KLineBar& KLineSeries::FindOrInsert(std::uint32_t time)
{
    // Bars that arrive in time order take this path: a time after the newest bar is appended
    // without a search and without moving other bars.
    if (m_bars.empty() || static_cast<std::uint32_t>(m_bars.back().time) < time) {
        m_bars.push_back(KLineBar{});
        m_bars.back().time = static_cast<std::int32_t>(time);
        return m_bars.back();
    }
    const auto found = std::lower_bound(m_bars.begin(), m_bars.end(), time, Before);
    if (found != m_bars.end() && static_cast<std::uint32_t>(found->time) == time)
        return *found;
    KLineBar bar{};
    bar.time = static_cast<std::int32_t>(time);
    return *m_bars.insert(found, bar);
}

void KLineSeries::Put(const KLineBar& bar)
{
    FindOrInsert(static_cast<std::uint32_t>(bar.time)) = bar;
}

bool KLineSeries::Erase(std::uint32_t time)
{
    const std::ptrdiff_t index = Find(time);
    if (index < 0)
        return false;
    m_bars.erase(m_bars.begin() + index);
    return true;
}

void KLineSeries::EraseNewest()
{
    if (!m_bars.empty())
        m_bars.pop_back();
}

void KLineSeries::InsertNew(std::vector<KLineBar> bars)
{
    if (bars.empty())
        return;
    const auto byTime = [](const KLineBar& a, const KLineBar& b) {
        return static_cast<std::uint32_t>(a.time) < static_cast<std::uint32_t>(b.time);
    };
    const std::size_t oldSize = m_bars.size();
    m_bars.insert(m_bars.end(), bars.begin(), bars.end());
    // After the append each part is ascending on its own. With 10, 20, 40 held and 30, 50 added,
    // 30 comes before 40 and the parts are merged; with 50, 60 added the array is already in
    // order.
    if (oldSize > 0 && byTime(m_bars[oldSize], m_bars[oldSize - 1]))
        std::inplace_merge(m_bars.begin(), m_bars.begin() + static_cast<std::ptrdiff_t>(oldSize), m_bars.end(), byTime);
}
