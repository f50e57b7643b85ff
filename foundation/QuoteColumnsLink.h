#pragma once
// What the configuration asks of the quote board's column tables (CStockPublic of the quote board)
// and of the data hub's market list when it saves and restores the quote-board columns. Both lie
// above the foundation. UI thread only.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

namespace pxr9::foundation {

// One column of a quote list: the field shown and its width.
struct QuoteColumn
{
    std::int32_t fieldId = 0;
    std::int32_t width = 0;

    friend bool operator==(const QuoteColumn&, const QuoteColumn&) = default;
};

class IQuoteColumnsLink
{
public:
    // The codes of the data hub's markets, in the hub's order.
    [[nodiscard]] virtual std::vector<DWORD> GetMarketCodes() const = 0;
    // The column list kept for a report kind, in display order.
    [[nodiscard]] virtual std::vector<QuoteColumn> GetColumns(DWORD reportKind) const = 0;
    // Replaces the column list of a report kind.
    virtual void SetColumns(DWORD reportKind, const std::vector<QuoteColumn>& columns) = 0;
    // Sets every column list to its defaults.
    virtual void ResetColumns() = 0;

protected:
    ~IQuoteColumnsLink() = default;
};

} // namespace pxr9::foundation
