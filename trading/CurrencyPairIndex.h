#pragma once
// The symbol names of the trade products by their symbol's currency pair (base + profit currency),
// so that a product converting one currency into another is found without walking every product.
// A name is indexed under one pair at a time: indexing it again moves it. Kept by ProductTable
// beside its symbol-name map; UI thread only.

#include "platform/core/CString.h"

#include <map>
#include <optional>
#include <set>

namespace pxr9::trading {

class CurrencyPairIndex final
{
public:
    // Indexes the name under the pair, leaving the pair it was indexed under before.
    void Index(const CString& symbolName, const CString& pair);
    void Remove(const CString& symbolName);
    void Clear();

    // The first name (in name order) indexed under the pair.
    [[nodiscard]] std::optional<CString> FirstWithPair(const CString& pair) const;

private:
    std::map<CString, std::set<CString>> m_namesByPair; // pair -> symbol names with it
    std::map<CString, CString> m_pairByName;            // symbol name -> the pair it is under
};

} // namespace pxr9::trading
