#pragma once
// Keys (symbol names, quote code ids) by their symbol's currency pair (base + profit currency), so
// that a product converting one currency into another is found without walking every product. A
// key is indexed under one pair at a time: indexing it again moves it. Kept beside the map it
// indexes (ProductTable's symbol names, CInterfaceLockSymbol's code ids), under that map's rules.

#include "platform/core/CString.h"

#include <map>
#include <optional>
#include <set>

namespace pxr9::trading {

template <typename Key>
class CurrencyPairIndex final
{
public:
    // Indexes the key under the pair, leaving the pair it was indexed under before.
    void Index(const Key& key, const CString& pair)
    {
        Remove(key);
        m_keysByPair[pair].insert(key);
        m_pairByKey.emplace(key, pair);
    }

    void Remove(const Key& key)
    {
        const auto indexed = m_pairByKey.find(key);
        if (indexed == m_pairByKey.end())
            return;
        const auto keys = m_keysByPair.find(indexed->second);
        keys->second.erase(key);
        if (keys->second.empty())
            m_keysByPair.erase(keys);
        m_pairByKey.erase(indexed);
    }

    void Clear()
    {
        m_keysByPair.clear();
        m_pairByKey.clear();
    }

    // The first key (in key order) indexed under the pair.
    [[nodiscard]] std::optional<Key> FirstWithPair(const CString& pair) const
    {
        const auto keys = m_keysByPair.find(pair);
        if (keys == m_keysByPair.end())
            return std::nullopt;
        return *keys->second.begin();
    }

private:
    std::map<CString, std::set<Key>> m_keysByPair; // pair -> keys with it
    std::map<Key, CString> m_pairByKey;            // key -> the pair it is under
};

} // namespace pxr9::trading
