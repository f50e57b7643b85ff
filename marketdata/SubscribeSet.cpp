/*
 * Counts the references to each code's live quotes and remembers the list last sent, so a caller
 * can tell whether the wanted codes changed. The public methods take the mutex; AddToCount relies
 * on its caller holding it.
 */
#include "marketdata/SubscribeSet.h"

#include "marketdata/TradeSide.h"

#include <algorithm>

void CSubscribeSet::Update(int delta, bool withCross, int owner, std::span<const int> codeIds)
{
    std::lock_guard lock(m_mutex);
    if (owner != kNoOwner) {
        const auto mark = m_ownerMarks.find(owner);
        // A marked owner's whole call is ignored, whatever the sign of delta.
        if (mark != m_ownerMarks.end() && mark->second != 0)
            return;
        m_ownerMarks[owner] = 0;
    }
    for (int codeId : codeIds) {
        if (codeId <= 0)
            continue;
        AddToCount(codeId, delta);
        if (withCross) {
            const int crossCode = pxr9::marketdata::GetTradeSide().GetSubscriptionCrossCode(codeId);
            if (crossCode > 0)
                AddToCount(crossCode, delta);
        }
    }
    if (owner != kNoOwner)
        m_ownerMarks[owner] = 1;
}

void CSubscribeSet::AddToCount(int codeId, int delta)
{
    // Releasing an unknown code stores 0 rather than -1, and releasing a code at 0 leaves it at 0.
    const auto [entry, inserted] = m_counts.try_emplace(codeId, std::max(delta, 0));
    if (!inserted)
        entry->second = std::max(entry->second + delta, 0);
}

std::vector<int> CSubscribeSet::GetSubscribedCodes() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> codes;
    for (const auto& [codeId, count] : m_counts)
        if (count > 0)
            codes.push_back(codeId);
    return codes;
}

// Needs codes in ascending order for the binary search, as GetSubscribedCodes returns them. Equal
// lengths with every sent code found mean equal sets as long as the sent list repeats no code.
bool CSubscribeSet::IsSameAsLastSent(const std::vector<int>& codes) const
{
    std::lock_guard lock(m_mutex);
    if (m_lastSent.size() != codes.size())
        return false;
    return std::all_of(m_lastSent.begin(), m_lastSent.end(),
                       [&codes](int code) { return std::binary_search(codes.begin(), codes.end(), code); });
}

void CSubscribeSet::SetLastSent(std::vector<int> codes)
{
    std::lock_guard lock(m_mutex);
    m_lastSent = std::move(codes);
}

int CSubscribeSet::GetCount(int codeId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(codeId);
    return found == m_counts.end() ? 0 : found->second;
}
