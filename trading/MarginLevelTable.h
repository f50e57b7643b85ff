#pragma once
// The tiered margin levels of the symbols, by uID, behind a lock of their own (the only trade-store
// container that other threads may reach). A uID already stored keeps its record on insertion.

#include "foundation/MyCriticalSection.h"
#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>
#include <map>
#include <vector>

namespace pxr9::trading {

class MarginLevelTable final
{
public:
    // One page of the margin-level list; each record is logged at level 4.
    void LoadPage(const std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& levels, bool finished);
    // With offset 0 the symbol's levels are replaced; otherwise only new uIDs are added.
    void BatchUpdate(const std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& levels, std::uint32_t symbolId, std::uint32_t offset);
    void Add(const PXR9_SYMBOL_MARGIN_LEVEL& level);
    bool Update(std::uint32_t uid, const PXR9_SYMBOL_MARGIN_LEVEL& level);
    void Delete(std::uint32_t uid);
    void RemoveLevelsOfSymbol(std::uint32_t symbolId);
    void Clear();
    // Copies of the symbol's levels in uID order, appended to out.
    void GetLevels(std::uint32_t symbolId, std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& out) const;
    [[nodiscard]] std::size_t GetCount() const;

private:
    mutable CMyCriticalSection m_lock;
    std::map<std::uint32_t, PXR9_SYMBOL_MARGIN_LEVEL> m_levels; // uID -> level
};

// The margin of a volume over tiered levels: each tier below the volume adds its full width times
// its margin, the tier holding the volume adds the part inside it, and a volume above the highest
// tier is charged at that tier's margin from its lower bound. 0 without levels.
[[nodiscard]] double CalcTieredMargin(double volume, std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels);

} // namespace pxr9::trading
