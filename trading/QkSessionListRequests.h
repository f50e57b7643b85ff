/*
 * Adapts a gateway session to the list-request interface, so that callers depend on the interface
 * alone and need not know the session class.
 */
#pragma once
// The dispatch's list requests sent through a gateway session.

#include "outside/qkconnect/QkConSession.h"
#include "trading/TradeListRequests.h"

namespace pxr9::trading {

class QkSessionListRequests final : public ITradeListRequests
{
public:
    explicit QkSessionListRequests(CQkConSession& session) : m_session(session) {}

    // In each override the id comes before the offset; both have the same type, so swapped
    // arguments would still compile.
    void GetOrderList(std::uint32_t accountId, std::uint32_t offset) override;
    void GetPositionList(std::uint32_t accountId, std::uint32_t offset) override;
    void GetGroupSymbolList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetGroupTradeTimeList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetMarginLevelList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetMarginLevelBatchUpdateList(std::uint32_t symbolId, std::uint32_t offset) override;
    void GetDealTodayList(std::uint32_t accountId, std::uint32_t offset) override;

private:
    // Not owned: the session must outlive this object.
    CQkConSession& m_session;
};

} // namespace pxr9::trading
