/*
 * Stores margin tiers that arrive in pages or as single changes, and works out the margin of a
 * volume over them. Each table method holds m_lock for its whole body, so a reader on another
 * thread sees a page or a symbol's replacement complete or not at all. GetLevels hands out copies,
 * so CalcTieredMargin can work on them without the lock.
 */
#include "trading/MarginLevelTable.h"

#include "foundation/RunLog.h"
#include "foundation/SyncObjectGuard.h"

#include <algorithm>

namespace pxr9::trading {

void MarginLevelTable::LoadPage(const std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& levels, bool finished)
{
    SyncObjectGuard guard(m_lock);
    for (const PXR9_SYMBOL_MARGIN_LEVEL& level : levels) {
        // A uID already stored keeps its old record, yet the incoming one is logged, so the log
        // can show values the table does not hold.
        m_levels.try_emplace(level.uID, level);
        WriteRunLog(4,
                    L"\u3010MarginLevelGetList\u3011: finished=%d, uID=%d,symbolid=%d,status=%d,ModiTime=%lld,"
                    L"RangeMin=%.2f,rangeMax=%.2f,MarginInit=%.2f,MarginMaint=%.2f",
                    finished ? 1 : 0, static_cast<int>(level.uID), static_cast<int>(level.symbolid),
                    static_cast<int>(level.status), static_cast<long long>(level.ModiTime), level.RangeMin,
                    level.rangeMax, level.MarginInit, level.MarginMaint);
    }
}

void MarginLevelTable::BatchUpdate(const std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& levels, std::uint32_t symbolId,
                                   std::uint32_t offset)
{
    SyncObjectGuard guard(m_lock);
    // Removal comes first because try_emplace would otherwise keep the old record of a uID that is
    // sent again.
    if (offset == 0)
        RemoveLevelsOfSymbol(symbolId);
    for (const PXR9_SYMBOL_MARGIN_LEVEL& level : levels)
        m_levels.try_emplace(level.uID, level);
}

void MarginLevelTable::Add(const PXR9_SYMBOL_MARGIN_LEVEL& level)
{
    SyncObjectGuard guard(m_lock);
    m_levels.try_emplace(level.uID, level);
}

bool MarginLevelTable::Update(std::uint32_t uid, const PXR9_SYMBOL_MARGIN_LEVEL& level)
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_levels.find(uid);
    if (found == m_levels.end())
        return false;
    found->second = level;
    return true;
}

void MarginLevelTable::Delete(std::uint32_t uid)
{
    SyncObjectGuard guard(m_lock);
    m_levels.erase(uid);
}

void MarginLevelTable::RemoveLevelsOfSymbol(std::uint32_t symbolId)
{
    // BatchUpdate calls this while it already holds m_lock, so the lock must let its owner enter a
    // second time.
    SyncObjectGuard guard(m_lock);
    std::erase_if(m_levels, [symbolId](const auto& entry) { return entry.second.symbolid == symbolId; });
}

void MarginLevelTable::Clear()
{
    SyncObjectGuard guard(m_lock);
    m_levels.clear();
}

void MarginLevelTable::GetLevels(std::uint32_t symbolId, std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& out) const
{
    SyncObjectGuard guard(m_lock);
    for (const auto& [uid, level] : m_levels)
        if (level.symbolid == symbolId)
            out.push_back(level);
}

std::size_t MarginLevelTable::GetCount() const
{
    SyncObjectGuard guard(m_lock);
    return m_levels.size();
}

// With tiers 0-10 at 100 and 10-50 at 200, volume 15 gives 5 * 200 + 10 * 100 = 2000, and volume
// 60 gives 50 * 200 + 10 * 100 = 11000. Volume 10 still belongs to the lower tier, since upper
// bounds are inclusive: 1000.
double CalcTieredMargin(double volume, std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels)
{
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a.RangeMin < b.RangeMin; });
    double total = 0;
    bool found = false;
    bool first = true;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const bool topTierExceeded = first && volume > level->rangeMax;
        first = false;
        if (!found && (topTierExceeded || (level->RangeMin < volume && volume <= level->rangeMax))) {
            total += (volume - level->RangeMin) * level->MarginInit;
            found = true;
        } else if (found || volume > level->rangeMax) {
            // Besides the tiers under the one found, this catches a volume in a gap: with tiers
            // 0-10 and 20-50, volume 15 is charged for the first tier's full width.
            total += (level->rangeMax - level->RangeMin) * level->MarginInit;
        }
    }
    return total;
}

} // namespace pxr9::trading
