#include "platform/core/TimerTable.h"

#include <algorithm>
#include <tuple>

namespace pxr9::core::detail {

void TimerTable::Set(HWND hWnd, UINT_PTR id, std::int64_t intervalMs, std::int64_t nowMs)
{
    m_timers[{hWnd, id}] = Timer{intervalMs, nowMs + intervalMs, m_nextOrder++};
}

bool TimerTable::Kill(HWND hWnd, UINT_PTR id)
{
    return m_timers.erase({hWnd, id}) > 0;
}

bool TimerTable::KillWindow(HWND hWnd)
{
    const auto first = m_timers.lower_bound({hWnd, 0});
    auto last = first;
    while (last != m_timers.end() && last->first.first == hWnd) {
        ++last;
    }
    const bool hadAny = first != last;
    m_timers.erase(first, last);
    return hadAny;
}

void TimerTable::Clear()
{
    m_timers.clear();
}

std::vector<TimerTable::Key> TimerTable::DueAt(std::int64_t nowMs) const
{
    std::vector<std::pair<const Key*, const Timer*>> due;
    for (const auto& [key, timer] : m_timers) {
        if (timer.dueMs <= nowMs) {
            due.emplace_back(&key, &timer);
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->dueMs, a.second->order) < std::tie(b.second->dueMs, b.second->order);
    });
    std::vector<Key> keys;
    keys.reserve(due.size());
    for (const auto& entry : due) {
        keys.push_back(*entry.first);
    }
    return keys;
}

bool TimerTable::Fire(const Key& key, std::int64_t nowMs)
{
    const auto found = m_timers.find(key);
    if (found == m_timers.end() || found->second.dueMs > nowMs) {
        return false;
    }
    found->second.dueMs = nowMs + found->second.intervalMs;
    return true;
}

std::optional<std::int64_t> TimerTable::NextDueMs() const
{
    std::optional<std::int64_t> next;
    for (const auto& [key, timer] : m_timers) {
        if (!next || timer.dueMs < *next) {
            next = timer.dueMs;
        }
    }
    return next;
}

} // namespace pxr9::core::detail
