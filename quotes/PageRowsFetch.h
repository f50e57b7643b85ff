#pragma once
// CPageRowsFetch: how the quote board's two presentations (the grid and the quick-trade tiles)
// read a page. It fetches the page's sorted rows (all from the top, or a window of them) from the quote store (the
// watch list by its block name, a category by its key), and with `active` asks the feed again under a new request id
// after cancelling the previous one. It keeps that last request so that switching presentations can cancel it. UI
// thread.

#include "quotes/logic/ReportFields.h"

#include "marketdata/MarketData.h"

class CPageRowsFetch final
{
public:
    // At most this many rows are fetched.
    static constexpr int kMaxFetchedRows = 1000;

    // Fills `rows` with the page sorted by `sortField` (`direction` 1 ascending, 2 descending).
    void Fetch(const pxr9::quotes::ReportCategory& page, int sortField, int direction, MarketItemList& rows,
               bool active);
    // The rows of `window` alone of the same page (from the top of `rows`): a category reads only
    // those rows from the store.
    void FetchWindow(const pxr9::quotes::ReportCategory& page, int sortField, int direction,
                     const CMarketData::PageWindow& window, MarketItemList& rows, bool active);
    // Cancels the last request; nothing when there is none.
    void Cancel();
    [[nodiscard]] int GetRequestId() const { return m_requestId; }

private:
    int m_requestId = 0;
    int m_requestKey = 0;
};

// Whether the code is a symbol the broker has enabled for trading (only those rows are shown).
[[nodiscard]] bool IsTradableCode(int codeId);
