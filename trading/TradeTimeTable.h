#pragma once
// The trade server's weekly trade times of every symbol, by id and in arrival order. They are kept
// across logins and replaced record by record. UI thread only.

#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace pxr9::trading {

class TradeTimeTable final
{
public:
    using TradeTimePtr = std::shared_ptr<const PXR9_TRADETIME_INFO>;

    void AddOrUpdate(const PXR9_TRADETIME_INFO& record);
    void Remove(std::uint32_t tradeTimeId);
    // Removes every trade time of the symbol.
    void RemoveSymbol(std::uint32_t symbolId);
    void Clear();
    [[nodiscard]] const std::vector<TradeTimePtr>& GetList() const { return m_list; }

private:
    std::map<std::uint32_t, TradeTimePtr> m_byId;
    std::vector<TradeTimePtr> m_list; // arrival order
};

} // namespace pxr9::trading
