/*
 * Keeps each timer in two containers that must change together: m_timers finds it by window and
 * id, m_byDue orders it by due time. DueAt only lists keys; Fire then checks each one again, so a
 * timer killed or restarted after the listing does not fire by mistake.
 */
#include "platform/core/TimerTable.h"

namespace pxr9::core::detail {

void TimerTable::Set(HWND hWnd, UINT_PTR id, std::int64_t intervalMs, std::int64_t nowMs)
{
    const Key key{hWnd, id};
    const Timer timer{intervalMs, nowMs + intervalMs, m_nextOrder++};
    const auto [found, added] = m_timers.try_emplace(key, timer);
    if (!added) {
        // The old entry is rebuilt from the old timer, so it must be erased before the assignment
        // below.
        m_byDue.erase(DueEntryOf(key, found->second));
        found->second = timer;
    }
    m_byDue.insert(DueEntryOf(key, timer));
}

bool TimerTable::Kill(HWND hWnd, UINT_PTR id)
{
    const auto found = m_timers.find({hWnd, id});
    if (found == m_timers.end()) {
        return false;
    }
    m_byDue.erase(DueEntryOf(found->first, found->second));
    m_timers.erase(found);
    return true;
}

bool TimerTable::KillWindow(HWND hWnd)
{
    // Keys sort by window, then id, so a window's timers lie together from {hWnd, 0} on.
    const auto first = m_timers.lower_bound({hWnd, 0});
    auto last = first;
    while (last != m_timers.end() && last->first.first == hWnd) {
        m_byDue.erase(DueEntryOf(last->first, last->second));
        ++last;
    }
    const bool hadAny = first != last;
    m_timers.erase(first, last);
    return hadAny;
}

void TimerTable::Clear()
{
    m_timers.clear();
    m_byDue.clear();
}

std::vector<TimerTable::Key> TimerTable::DueAt(std::int64_t nowMs) const
{
    std::vector<Key> keys;
    for (auto entry = m_byDue.begin(); entry != m_byDue.end() && std::get<0>(*entry) <= nowMs; ++entry) {
        keys.push_back(std::get<2>(*entry));
    }
    return keys;
}

bool TimerTable::Fire(const Key& key, std::int64_t nowMs)
{
    const auto found = m_timers.find(key);
    if (found == m_timers.end() || found->second.dueMs > nowMs) {
        return false;
    }
    m_byDue.erase(DueEntryOf(key, found->second));
    // With an interval of 100, a timer due at 1000 but fired at 1350 is next due at 1450.
    found->second.dueMs = nowMs + found->second.intervalMs;
    m_byDue.insert(DueEntryOf(key, found->second));
    return true;
}

std::optional<std::int64_t> TimerTable::NextDueMs() const
{
    if (m_byDue.empty()) {
        return std::nullopt;
    }
    return std::get<0>(*m_byDue.begin());
}

} // namespace pxr9::core::detail
