/*
 * Files code ids under masked category keys and answers list, count, membership and stepping
 * queries from that table. Queries look the category up with FindCategory and work on its entries
 * while the lock is held, so no pointer into the map leaves a public call. Whether a code is
 * enabled is not stored here: the trade side is asked at each count or step.
 */
#include "marketdata/FenLei.h"

#include "foundation/SyncObjectGuard.h"
#include "marketdata/TradeSide.h"

#include <algorithm>
#include <iterator>

namespace {

// A code the trade side has no info for counts as not tradable. The callers hold m_lock, so any
// lock taken inside GetSymbolInfo nests within it.
bool IsTradable(int codeId)
{
    const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    return info && info->enabled;
}

} // namespace

bool CFenLei::AddCode(int categoryKey, const CString& codeText, int codeId)
{
    SyncObjectGuard guard(m_lock);
    Category& category = m_categories[MaskKey(categoryKey)];
    const auto [first, last] = category.equal_range(codeText.Str());
    const bool present = std::any_of(first, last, [codeId](const auto& entry) { return entry.second == codeId; });
    // The hint puts the new entry after those with the same text, so equal texts keep their filing
    // order. Ids 7 and 9 filed under one text both stay; filing 7 again adds nothing.
    if (!present)
        category.emplace_hint(last, codeText.Str(), codeId);
    return true;
}

// Looks up without creating the category, unlike the operator[] in AddCode. The pointer is good
// only while the caller holds m_lock, since Clear destroys the categories.
const CFenLei::Category* CFenLei::FindCategory(int maskedKey) const
{
    const auto it = m_categories.find(maskedKey);
    return it == m_categories.end() ? nullptr : &it->second;
}

bool CFenLei::GetCodeList(int categoryKey, std::vector<int>& codeIds) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(MaskKey(categoryKey));
    if (!category)
        return false;
    codeIds.clear();
    codeIds.reserve(category->size());
    for (const auto& entry : *category)
        codeIds.push_back(entry.second);
    return true;
}

int CFenLei::GetCodeAt(int categoryKey, int position) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(categoryKey);
    if (!category || position < 0 || position >= static_cast<int>(category->size()))
        return 0;
    // A multimap has no random access: this walks `position` steps from the start, so GetCodeList
    // is cheaper for reading a whole category.
    return std::next(category->begin(), position)->second;
}

int CFenLei::GetCodeCount(int categoryKey) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(MaskKey(categoryKey));
    return category ? static_cast<int>(category->size()) : 0;
}

int CFenLei::GetVisibleCodeCount(int categoryKey) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(MaskKey(categoryKey));
    if (!category)
        return 0;
    return static_cast<int>(
        std::count_if(category->begin(), category->end(), [](const auto& entry) { return IsTradable(entry.second); }));
}

bool CFenLei::HasCode(int categoryKey, int codeId) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(MaskKey(categoryKey));
    return category && std::any_of(category->begin(), category->end(),
                                   [codeId](const auto& entry) { return entry.second == codeId; });
}

int CFenLei::NextTradableCode(int currentCodeId, int categoryKey) const
{
    return StepTradableCode(currentCodeId, categoryKey, Step::Forward);
}

int CFenLei::PrevTradableCode(int currentCodeId, int categoryKey) const
{
    return StepTradableCode(currentCodeId, categoryKey, Step::Backward);
}

int CFenLei::StepTradableCode(int currentCodeId, int categoryKey, Step step) const
{
    SyncObjectGuard guard(m_lock);
    const Category* category = FindCategory(MaskKey(categoryKey));
    if (!category || category->empty())
        return currentCodeId;

    std::vector<int> ids;
    ids.reserve(category->size());
    for (const auto& entry : *category)
        ids.push_back(entry.second);
    const auto found = std::find(ids.begin(), ids.end(), currentCodeId);
    if (found == ids.end())
        return currentCodeId;

    // At most one full turn from the current entry: the current code itself qualifies last.
    const int size = static_cast<int>(ids.size());
    int index = static_cast<int>(found - ids.begin());
    for (int steps = 0; steps < size; ++steps) {
        // Adding size before taking 1 away keeps the index from going negative: with four ids,
        // backward from 0 gives (0 + 4 - 1) % 4 = 3.
        index = step == Step::Forward ? (index + 1) % size : (index + size - 1) % size;
        if (IsTradable(ids[index]))
            return ids[index];
    }
    return currentCodeId;
}

void CFenLei::Clear()
{
    SyncObjectGuard guard(m_lock);
    m_categories.clear();
}
