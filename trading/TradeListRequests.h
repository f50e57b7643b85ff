#pragma once
// The gateway list requests that the command dispatch makes while loading a login's lists
// (implemented over CQkConSession by QkSessionListRequests; tests record the calls).

#include <cstdint>

namespace pxr9::trading {

class ITradeListRequests
{
public:
    virtual void GetOrderList(std::uint32_t accountId, std::uint32_t offset) = 0;
    virtual void GetPositionList(std::uint32_t accountId, std::uint32_t offset) = 0;
    virtual void GetGroupSymbolList(std::uint32_t groupId, std::uint32_t offset) = 0;
    virtual void GetGroupTradeTimeList(std::uint32_t groupId, std::uint32_t offset) = 0;
    virtual void GetMarginLevelList(std::uint32_t groupId, std::uint32_t offset) = 0;
    virtual void GetMarginLevelBatchUpdateList(std::uint32_t symbolId, std::uint32_t offset) = 0;
    virtual void GetDealTodayList(std::uint32_t accountId, std::uint32_t offset) = 0;

protected:
    ~ITradeListRequests() = default;
};

} // namespace pxr9::trading
