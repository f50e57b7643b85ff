/*
 * Passes each list request straight to the gateway session, with the id and offset unchanged;
 * nothing is stored or checked on the way.
 */
#include "trading/QkSessionListRequests.h"

namespace pxr9::trading {

void QkSessionListRequests::GetOrderList(std::uint32_t accountId, std::uint32_t offset)
{
    m_session.GetOrderList(0, accountId, offset);
}

void QkSessionListRequests::GetPositionList(std::uint32_t accountId, std::uint32_t offset)
{
    m_session.GetPositionList(0, accountId, offset);
}

void QkSessionListRequests::GetGroupSymbolList(std::uint32_t groupId, std::uint32_t offset)
{
    m_session.GetGroupSymbolList(0, groupId, offset);
}

void QkSessionListRequests::GetGroupTradeTimeList(std::uint32_t groupId, std::uint32_t offset)
{
    m_session.GetGroupTradeTimeList(0, groupId, offset);
}

void QkSessionListRequests::GetMarginLevelList(std::uint32_t groupId, std::uint32_t offset)
{
    m_session.GetMarginLevelList(0, groupId, offset);
}

void QkSessionListRequests::GetMarginLevelBatchUpdateList(std::uint32_t symbolId, std::uint32_t offset)
{
    // This list is selected by symbol id, while the margin list above takes a group id. Both are
    // plain 32-bit numbers, so the compiler won't notice a mix-up.
    m_session.GetMarginLevelBatchUpdateList(0, symbolId, offset);
}

void QkSessionListRequests::GetDealTodayList(std::uint32_t accountId, std::uint32_t offset)
{
    // Unlike the other session calls here, this one takes no leading 0.
    m_session.GetDealTodayList(accountId, offset);
}

} // namespace pxr9::trading
