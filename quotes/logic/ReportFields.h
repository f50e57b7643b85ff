#pragma once
// The vocabulary of the quote board's columns: the ids of the quote fields a column can show
// (ReportFieldId), a column as {field, width}, and the category keys the board's pages are named
// by. A category key is 24 bits: market byte (the report kind) << 16 | class << 8 | sub-class; the
// watch-list pages use the key 255.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

namespace pxr9::quotes {

enum ReportFieldId : int
{
    kFieldCode = 0,
    kFieldLast = 1,
    kFieldBuy = 2,
    kFieldSell = 3,
    kFieldChange = 4,
    kFieldTime = 5,
    kFieldCurrentVolume = 6,
    kFieldVolume = 7,
    kFieldName = 8,
    kFieldOpen = 9,
    kFieldHigh = 10,
    kFieldLow = 11,
    kFieldPreviousClose = 12,
    kFieldAmount = 13,
    kFieldChangePercent = 14,
    kFieldSellRate = 15,
    kFieldBuyRate = 16,
    kFieldSecondPercent = 17,
    kFieldSideVolume18 = 18,
    kFieldSideVolume19 = 19,
    kFieldSpread = 21,
    kFieldDash22 = 22,
    kFieldPosition = 26,
    kFieldQuickTradeQuantity = 30,
    kField276 = 276,
    kField277 = 277,
    kField278 = 278,
    kField279 = 279,
    kField280 = 280,
    kField281 = 281,
    kFieldPreviousClose532 = 532,
    kFieldVolume533 = 533,
    kFieldPrice534 = 534,
    kField1044 = 1044,
    kFieldState = 1046,
    kField1298 = 1298,
    kField1299 = 1299,
    kField1300 = 1300,
    kFieldTradeTime = 1536,
};

struct ReportColumn
{
    int fieldId = 0;
    int width = 0;

    friend bool operator==(const ReportColumn&, const ReportColumn&) = default;
};

using ReportColumnList = std::vector<ReportColumn>;

// A page of the quote board: its text (a watch-list block name on the watch-list page), a value
// without meaning, and its id (a category key, 255 for the watch list, -1 for no page).
struct ReportCategory
{
    CString name;
    int reserved = 0;
    int pageId = -1;
};

inline constexpr int kWatchListKey = 255;
inline constexpr int kKeyMetals = 0x080301;      // 525057
inline constexpr int kKeyForex = 0x080302;       // 525058
inline constexpr int kKeyDollar = 0x080303;      // 525059
inline constexpr int kKeyEnergy = 0x080304;      // 525060
inline constexpr int kKeyIndices = 0x080305;     // 525061
inline constexpr int kKeyTopOffsetPage = 197377; // the page that shows a 36-pixel band above its rows

// The report kind (market byte) of a category key; 0 for the watch-list key.
[[nodiscard]] constexpr int ReportKindOf(int categoryKey)
{
    return (categoryKey >> 16) & 0xFF;
}

} // namespace pxr9::quotes
