#pragma once
// The quote a quote-showing panel keeps of its code, with the id of its last data request. The
// panels read the quote store on the UI thread; a refresh either only copies the stored quote or
// also takes a new request id (and, when asked, has the store cancel the panel's previous request
// and ask the feed again).

#include "marketdata/MarketItem.h"

namespace pxr9::intraday {

class PanelQuote
{
public:
    enum class Request
    {
        None,    // copy the stored quote only
        IdOnly,  // take a new request id, ask the feed nothing
        AskFeed, // take a new request id and ask the feed for the quote
    };

    PanelQuote() { ClearQuote(); }

    // Copies the code's quote. Without `active` nothing is read. False (and the quote marked not
    // valid) when nothing was read.
    bool Refresh(int codeId, bool active, Request request);
    // Cancels the last request of the code (nothing when none was made).
    void Cancel(int codeId) const;
    // Zeroes the quote and marks it not valid.
    void ClearQuote();

    [[nodiscard]] const MarketInfo& Quote() const { return m_quote.quote; }
    [[nodiscard]] bool IsValid() const { return m_quote.nValid != 0; }
    [[nodiscard]] int RequestId() const { return m_nRequestId; }

private:
    MarketItem m_quote;
    int m_nRequestId = 0;
};

} // namespace pxr9::intraday
