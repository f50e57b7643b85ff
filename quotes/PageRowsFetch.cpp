/*
 * Reads a page's sorted rows into the caller's list and remembers the feed request behind them.
 * Fetch is FetchWindow with a default window; the watch list is read first and cut to the window
 * here, while a category leaves the cut to the store. Passive reads leave the remembered id and
 * key alone, and Cancel zeroes both.
 */
#include "quotes/PageRowsFetch.h"

#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "marketdata/TradeSide.h"

#include <algorithm>
#include <utility>

using pxr9::quotes::kWatchListKey;
using pxr9::quotes::ReportCategory;

namespace {

// Moves the rows of the window to the top of a list read whole.
void KeepWindow(MarketItemList& rows, const CMarketData::PageWindow& window)
{
    const int first = std::max(window.first, 0);
    int kept = 0;
    int copied = 0;
    for (int index = 0; index < rows.nCount && copied < window.count; ++index) {
        MarketItem& row = rows.rows[static_cast<std::size_t>(index)];
        // A row refused by keep is not counted, so first is a position among accepted rows: with
        // first 2, count 3 and no filter, rows 2, 3 and 4 move to 0, 1 and 2.
        if ((window.keep && !window.keep(row.nCodeId)) || kept++ < first)
            continue;
        if (copied != index)
            rows.rows[static_cast<std::size_t>(copied)] = std::move(row);
        ++copied;
    }
    rows.nCount = copied;
}

} // namespace

void CPageRowsFetch::Fetch(const ReportCategory& page, int sortField, int direction, MarketItemList& rows, bool active)
{
    FetchWindow(page, sortField, direction, CMarketData::PageWindow{}, rows, active);
}

void CPageRowsFetch::FetchWindow(const ReportCategory& page, int sortField, int direction,
                                 const CMarketData::PageWindow& window, MarketItemList& rows, bool active)
{
    rows.nCount = 0;
    const int key = page.pageId & 0xFFFFFF;
    DataRequestInfo slot;
    // A passive read passes an empty slot, so the remembered request stays cancellable.
    if (active)
        slot = {m_requestId, m_requestKey, TakeRequestId()};
    CMarketData& store = CData::GetInstance()->GetMarketData();
    if (page.pageId == kWatchListKey) {
        store.GetZiXuanMarkets(page.name, kWatchListKey, sortField, direction, 0, kMaxFetchedRows, rows, slot, active);
        KeepWindow(rows, window);
    } else {
        store.GetFenLeiWindow(key, sortField, direction, kMaxFetchedRows, window, rows, slot, active);
    }
    if (active) {
        // The id is taken from the slot after the store call, together with the key Cancel needs.
        m_requestId = slot.nRequestId;
        m_requestKey = key;
    }
}

void CPageRowsFetch::Cancel()
{
    if (m_requestId == 0)
        return;
    CancelDataRequest(m_requestId, m_requestKey, 0);
    m_requestId = 0;
    m_requestKey = 0;
}

bool IsTradableCode(int codeId)
{
    if (codeId == 0)
        return false;
    // A code without symbol info counts as not tradable.
    const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    return info && info->enabled;
}
