#include "marketdata/CodeBriefIndex.h"

#include <cstdint>

namespace pxr9::marketdata {

CodeBriefIndex::CodeBriefIndex() : m_slots(2) {}

CodeBriefIndex::CodeBriefIndex(const std::unordered_map<int, CodeBrief>& briefs)
{
    std::size_t size = 2;
    while (size < 2 * briefs.size())
        size *= 2;
    m_slots.resize(size);
    const std::size_t mask = m_slots.size() - 1;
    for (const auto& [codeId, brief] : briefs) {
        std::size_t i = Home(codeId);
        while (m_slots[i].used)
            i = (i + 1) & mask;
        m_slots[i] = Slot{codeId, true, brief};
    }
}

const CodeBrief* CodeBriefIndex::Find(int codeId) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(codeId); m_slots[i].used; i = (i + 1) & mask) {
        if (m_slots[i].codeId == codeId)
            return &m_slots[i].brief;
    }
    return nullptr;
}

std::size_t CodeBriefIndex::Home(int codeId) const
{
    // The feed numbers codes in runs: neighbouring ids keep neighbouring slots (a walk over a
    // category stays in a few cache lines), and the high half folded in spreads runs far apart.
    const auto id = static_cast<std::uint32_t>(codeId);
    return static_cast<std::size_t>(id ^ (id >> 16)) & (m_slots.size() - 1);
}

} // namespace pxr9::marketdata
