/*
 * Copies one code's quote out of the market data store and remembers the last request id, so that
 * the next Refresh can name it as the previous request and Cancel can withdraw it.
 */
#include "charts/intraday/PanelQuote.h"

#include "charts/intraday/CodeRequest.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"

#include <cstring>

namespace pxr9::intraday {

bool PanelQuote::Refresh(int codeId, bool active, Request request)
{
    if (!active) {
        m_quote.nValid = 0;
        return false;
    }
    DataRequestInfo slot;
    // With Request::None the stored id stays as it is, so a later Cancel still names the last
    // request that took one.
    if (request != Request::None) {
        slot.nPrevRequestId = m_nRequestId;
        slot.nRequestId = TakeRequestId();
        m_nRequestId = slot.nRequestId;
    }
    const bool read =
        CData::GetInstance()->GetMarketData().GetOneMarket(codeId, m_quote, slot, request == Request::AskFeed);
    if (!read) {
        // Only the flag is cleared, not the quote's fields as in ClearQuote, so check IsValid
        // before using Quote.
        m_quote.nValid = 0;
    }
    return read;
}

void PanelQuote::Cancel(int codeId) const
{
    if (m_nRequestId == 0) {
        return;
    }
    CancelCodeRequest(m_nRequestId, codeId);
}

void PanelQuote::ClearQuote()
{
    std::memset(&m_quote.quote, 0, sizeof(m_quote.quote));
    m_quote.nValid = 0;
}

} // namespace pxr9::intraday
