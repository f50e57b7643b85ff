/*
 * Keeps two maps in step, names by pair and pair by name, so that a removal finds its set
 * directly.
 */
#include "trading/CurrencyPairIndex.h"

namespace pxr9::trading {

void CurrencyPairIndex::Index(const CString& symbolName, const CString& pair)
{
    // emplace keeps an existing entry, so the old one has to go first.
    Remove(symbolName);
    m_namesByPair[pair].insert(symbolName);
    m_pairByName.emplace(symbolName, pair);
}

void CurrencyPairIndex::Remove(const CString& symbolName)
{
    const auto indexed = m_pairByName.find(symbolName);
    if (indexed == m_pairByName.end())
        return;
    const auto names = m_namesByPair.find(indexed->second);
    names->second.erase(symbolName);
    // No empty set may stay behind, because FirstWithPair dereferences begin() unchecked.
    if (names->second.empty())
        m_namesByPair.erase(names);
    m_pairByName.erase(indexed);
}

void CurrencyPairIndex::Clear()
{
    m_namesByPair.clear();
    m_pairByName.clear();
}

std::optional<CString> CurrencyPairIndex::FirstWithPair(const CString& pair) const
{
    const auto names = m_namesByPair.find(pair);
    if (names == m_namesByPair.end())
        return std::nullopt;
    return *names->second.begin();
}

} // namespace pxr9::trading
