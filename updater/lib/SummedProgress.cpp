/*
 * Adds finished, current and pending packages into one progress figure.
 */
#include "updater/lib/SummedProgress.h"

namespace pxr9::updater {

std::pair<std::int64_t, std::int64_t> SummedProgress::Report(std::size_t index, std::int64_t packageTotal,
                                                             std::int64_t packageDone) const
{
    std::int64_t before = 0;
    for (std::size_t i = 0; i < index && i < m_completed.size(); ++i)
        before += m_completed[i];
    // With sizes {90, 200, 50} and package 0 complete at 100 bytes, Report(1, 210, 30) gives 100 +
    // 210 + 50 = 360 total and 130 done. One unknown size makes the total -1.
    std::int64_t total = packageTotal >= 0 ? packageTotal : (index < m_measured.size() ? m_measured[index] : -1);
    for (std::size_t i = index + 1; i < m_measured.size() && total >= 0; ++i)
        total = m_measured[i] >= 0 ? total + m_measured[i] : -1;
    return {total >= 0 ? before + total : -1, before + packageDone};
}

void SummedProgress::Complete(std::size_t index, std::int64_t bytes)
{
    if (m_completed.size() <= index)
        m_completed.resize(index + 1, 0);
    m_completed[index] = bytes;
}

} // namespace pxr9::updater
