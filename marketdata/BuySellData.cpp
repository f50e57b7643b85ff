/*
 * Merges partial deliveries into one record per code, with a single lock around writing, copying
 * and clearing so that readers get a consistent record.
 */
#include "marketdata/BuySellData.h"

#include "foundation/SyncObjectGuard.h"
#include "marketdata/DataNotifyKinds.h"

bool CBuySellData::Save(int codeId, const BuySellRecord& record)
{
    SyncObjectGuard guard(m_lock);
    BuySellStored& stored = m_records[codeId];
    // A delivery with one part leaves the other part and its flag as they were.
    if (record.nFlags & kBuySellHasBuy) {
        stored.buy = record.buy;
        stored.nFlags |= kBuySellHasBuy;
    }
    if (record.nFlags & kBuySellHasSell) {
        stored.sell = record.sell;
        stored.nFlags |= kBuySellHasSell;
    }
    // Comes after the merge, so a window reading on this notice finds the new values.
    NotifyWnds(DN_BUYSELL, codeId);
    return true;
}

bool CBuySellData::Get(int codeId, BuySellStored& stored) const
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_records.find(codeId);
    if (found == m_records.end())
        return false;
    stored = found->second;
    return true;
}

void CBuySellData::Clear()
{
    SyncObjectGuard guard(m_lock);
    m_records.clear();
}
