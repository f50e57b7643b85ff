#pragma once
// The rows of the contract specification window: captions (language texts) and values taken from
// the product's specification JSON and from the trade store's margin figures. Plain logic: the
// window puts the rows into its table.

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include <vector>

namespace pxr9::quotes {

enum class SpecRowKind
{
    Plain,
    MarginHeadline, // the lowest tier's margin; with more than one tier it expands the tier rows
    TierHeader,     // "lots | margin" above the tier rows
    Tier,           // value "range|margin", drawn as two parts side by side
};

struct SpecRow
{
    CString caption;
    CString value;
    SpecRowKind kind = SpecRowKind::Plain;
    int tierCount = 0; // headline rows: how many tier rows follow (0 or 1: no expander)
};

// One margin tier of a symbol: volumes in lots, margins per lot.
struct SpecMarginTier
{
    double lower = 0;
    double upper = 0;
    double margin = 0;
    double holidayMargin = 0;
};

// What the window knows beside the JSON.
struct SpecContext
{
    bool levelMargin = false; // the group charges margins by tiers
    CString accountCurrency;  // "USD", "CNY" or another code
    // The tiers of a symbol id ("symbolID" of the JSON), in the store's order.
    std::function<std::vector<SpecMarginTier>(unsigned symbolId)> tiersOf;
    int languageType = 0;    // the language library's type (2 and 3 put words after numbers)
    int sessionLanguage = 0; // the trading session's language code (2 simplified Chinese, 1 English)
    CString settlementTime;  // the time of day of the daily settlement; empty when unknown
};

struct SpecTable
{
    bool parsed = false; // false: the JSON did not parse, the table shows its header only
    CString heading;     // "showName"
    std::vector<SpecRow> rows;
};

[[nodiscard]] SpecTable BuildSpecificationRows(const std::string& json, const SpecContext& context);

} // namespace pxr9::quotes
