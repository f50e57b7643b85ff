#pragma once
// A row of a quote list as the quote store fills it for a window, and the window's list of rows.

#include "outside/barfetch/KDataRecords.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <cstring>

struct MarketItem
{
    MarketInfo quote{}; // the quote as given to windows (derived fields filled in)
    std::int32_t nCodeId = 0;
    CString strDisplayName;
    CString strCode;
    std::int32_t nValid = 0;    // 1 when a quote was found
    std::int32_t nPosition = 0; // 1-based rank of the row in its list
    std::uint8_t nCategoryLow = 0;
    std::uint8_t nCategoryMiddle = 0;
    std::uint8_t nCategoryHigh = 0;
    std::uint8_t nCategoryZero = 0;

    // Zeroes the quote, the code id and the valid flag (not the strings or the position).
    void ResetQuote()
    {
        std::memset(&quote, 0, sizeof(quote));
        nCodeId = 0;
        nValid = 0;
    }
};

struct MarketItemList
{
    static constexpr int kMaxRows = 1024;

    std::array<MarketItem, kMaxRows> rows;
    std::int32_t nCount = 0;

    // Zeroes each row's quote, code id and valid flag, and the count. Positions stay.
    void Clear()
    {
        for (MarketItem& row : rows)
            row.ResetQuote();
        nCount = 0;
    }
};
