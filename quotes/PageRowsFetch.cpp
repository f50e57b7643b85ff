#include "quotes/PageRowsFetch.h"

#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "marketdata/TradeSide.h"

using pxr9::quotes::kWatchListKey;
using pxr9::quotes::ReportCategory;

void CPageRowsFetch::Fetch(const ReportCategory& page, int sortField, int direction, MarketItemList& rows, bool active)
{
    rows.nCount = 0;
    const int key = page.pageId & 0xFFFFFF;
    DataRequestInfo slot;
    if (active)
        slot = {m_requestId, m_requestKey, TakeRequestId()};
    CMarketData& store = CData::GetInstance()->GetMarketData();
    if (page.pageId == kWatchListKey)
        store.GetZiXuanMarkets(page.name, kWatchListKey, sortField, direction, 0, kMaxFetchedRows, rows, slot, active);
    else
        store.GetFenLeiMarkets(key, sortField, direction, kMaxFetchedRows, rows, slot, active);
    if (active) {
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
    const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    return info && info->enabled;
}
