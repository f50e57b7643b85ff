/*
 * Keeps the total and the per-code counts in step by raising both on each event.
 */
#include "sim/lib/QuoteStats.h"

namespace pxr9::sim {

void QuoteStats::CountSent(std::int32_t codeId)
{
    ++m_total.sent;
    ++m_byCode[codeId].sent;
}

void QuoteStats::CountHeldBack(std::int32_t codeId)
{
    ++m_total.heldBack;
    ++m_byCode[codeId].heldBack;
}

void QuoteStats::Reset()
{
    m_total = {};
    m_byCode.clear();
}

QuoteStats::Counts QuoteStats::Of(std::int32_t codeId) const
{
    // Looks up without inserting, so asking does not change Codes().
    const auto found = m_byCode.find(codeId);
    return found == m_byCode.end() ? Counts{} : found->second;
}

} // namespace pxr9::sim
