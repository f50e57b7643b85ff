/*
 * Keeps one trading-session record per code in a map guarded by a mutex.
 */
#include "marketdata/SessionTable.h"

namespace pxr9::marketdata {

void SessionTable::Set(const TradeTimeRecord& record)
{
    std::lock_guard lock(m_mutex);
    m_records[record.nCodeId] = record;
}

std::optional<TradeTimeRecord> SessionTable::Find(int codeId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(codeId);
    if (found == m_records.end())
        return std::nullopt;
    // The copy is made under the lock, so a later Set cannot change it.
    return found->second;
}

} // namespace pxr9::marketdata
