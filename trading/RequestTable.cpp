/*
 * Hands out request numbers and tracks pending requests in a map of kinds, with a set marking
 * those already released once.
 */
#include "trading/RequestTable.h"

namespace {
std::int32_t s_requestCounter = 256;
} // namespace

std::int32_t NextTradeRequestNumber()
{
    return ++s_requestCounter;
}

namespace pxr9::trading {

void RequestTable::AddRequest(const TradeRequestRecord& record)
{
    m_requests.try_emplace(record.number, record.kind);
}

std::optional<TradeRequestKind> RequestTable::Find(std::uint32_t number) const
{
    const auto found = m_requests.find(number);
    if (found == m_requests.end())
        return std::nullopt;
    return found->second;
}

void RequestTable::Erase(std::uint32_t number)
{
    m_requests.erase(number);
    // A mark left behind would make the first release of a re-registered number erase it at once.
    m_halfReleased.erase(number);
}

void RequestTable::ReleaseHalf(std::uint32_t number)
{
    // An unknown number must not leave a mark.
    if (m_requests.count(number) == 0)
        return;
    if (!m_halfReleased.insert(number).second)
        Erase(number);
}

void RequestTable::Clear()
{
    m_requests.clear();
    m_halfReleased.clear();
}

} // namespace pxr9::trading
