/*
 * Collects code ids and releases them together once the interval since the last release has
 * passed.
 */
#include "charts/intraday/LiveRefreshPacer.h"

#include <algorithm>

namespace pxr9::intraday {

LiveRefreshPacer::LiveRefreshPacer(std::int64_t intervalMs) : m_intervalMs(intervalMs) {}

void LiveRefreshPacer::Hold(int codeId)
{
    if (std::find(m_held.begin(), m_held.end(), codeId) == m_held.end()) {
        m_held.push_back(codeId);
    }
}

std::vector<int> LiveRefreshPacer::TakeDue(std::int64_t nowMs)
{
    if (m_held.empty() || DueInMs(nowMs).value_or(0) > 0) {
        return {};
    }
    m_lastRefreshMs = nowMs;
    std::vector<int> due;
    due.swap(m_held);
    return due;
}

std::optional<std::int64_t> LiveRefreshPacer::DueInMs(std::int64_t nowMs) const
{
    if (m_held.empty()) {
        return std::nullopt;
    }
    if (!m_lastRefreshMs) {
        return 0;
    }
    // Clamped so an overdue refresh reads as due now: with 50 ms and a last refresh at 1000, 1020
    // gives 30 and 1070 gives 0, not -20.
    return std::max<std::int64_t>(0, *m_lastRefreshMs + m_intervalMs - nowMs);
}

void LiveRefreshPacer::Forget()
{
    m_held.clear();
}

} // namespace pxr9::intraday
