#pragma once
// The labelled values of the chart page's quote panel: which quote fields a symbol of each kind
// shows, at which offset of the quote record, and how each value is written and coloured. Pure:
// texts and colours come in from the caller.

#include "outside/barfetch/KDataRecords.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::intraday {

enum class QuoteRule
{
    Price,     // at the digits, coloured against the previous close
    BasePrice, // at the digits, neutral
    Change,    // forced at the digits, coloured against 0
    Ratio,     // x 100 with two decimals and a percent sign
    Volume,
    Amount,
    PercentScaled,   // x 100 "%0.2f%%" (zero allowed)
    TwoDecimals,     // "%0.2f" (zero allowed)
    OneDecimal,      // rounded to tenths "%0.1f" (zero not allowed)
    PercentUnscaled, // already in percent "%0.2f%%" (zero allowed)
};

struct QuoteFieldRow
{
    UINT caption = 0;
    std::size_t offset = 0; // of the value in the quote record
    QuoteRule rule = QuoteRule::Price;
};

struct QuoteField
{
    CString caption;
    CString value;
    COLORREF colour = 0;
};

struct QuoteFieldColours
{
    COLORREF neutral = 0; // colour manager 108
    COLORREF number = 0;  // configuration colour 6: volumes, amounts and numbers
    COLORREF rising = 0;  // configuration colour 35
    COLORREF flat = 0;    // configuration colour 36
    COLORREF falling = 0; // configuration colour 37
};

// The rows a symbol of the kind shows (empty for kinds other than 1, 2, 3, 4 and 8).
[[nodiscard]] std::span<const QuoteFieldRow> QuoteFieldRows(int kind);
// Where the kind's quote holds its change ratio (none for kinds without one).
[[nodiscard]] std::optional<std::size_t> ChangeRatioOffset(int kind);
// Rows of 20 pixels the kind needs: 20 x ceil(fields / 2).
[[nodiscard]] int QuoteFieldsHeight(int kind);

// The fields of the kind from the quote; every value empty when the quote is not valid.
// `digits` format the prices, `compareDigits` set the threshold of the price colours.
[[nodiscard]] std::vector<QuoteField> BuildQuoteFields(int kind, const MarketInfo& quote, bool valid, int digits,
                                                       int compareDigits, const QuoteFieldColours& colours,
                                                       const std::function<CString(UINT)>& loadText);

} // namespace pxr9::intraday
