/*
 * Turns a raw quote record into captioned, formatted and coloured fields. The symbol's kind
 * selects a constant table whose rows hold a caption text id, an offset into the record and a
 * rule. BuildQuoteFields walks that table, and RuleValue reads the number and applies the rule,
 * passing plain numbers on to NumberValue. The panel height and the change ratio offset are
 * derived from the same tables, so editing a row can affect them too.
 */
#include "charts/intraday/QuoteFields.h"

#include "charts/intraday/PriceMove.h"
#include "marketdata/PriceText.h"
#include "marketdata/QuoteBytes.h"

#include <array>
#include <cmath>

namespace pxr9::intraday {

namespace {

constexpr int kRowHeight = 20;
constexpr const wchar_t* kDash = L"---";

// Offsets the tables share by name. Those written as bare numbers in the rows depend on the kind:
// 84 is a price in the stock table but the change ratio in the futures table.
constexpr std::size_t kPreClose = 0;
constexpr std::size_t kOpen = 4;
constexpr std::size_t kHigh = 8;
constexpr std::size_t kLow = 12;
constexpr std::size_t kLast = 16;
constexpr std::size_t kCurVolume = 20;
constexpr std::size_t kVolume = 24;
constexpr std::size_t kAmount = 28;
constexpr std::size_t kChange = 32;

// BuildQuoteFields returns the fields in table order, so a row's place here is its place in the
// result.
constexpr std::array kIndexRows{
    QuoteFieldRow{20600, kLast, QuoteRule::Price},         QuoteFieldRow{20604, kChange, QuoteRule::Change},
    QuoteFieldRow{20608, kPreClose, QuoteRule::BasePrice}, QuoteFieldRow{20612, 64, QuoteRule::Ratio},
    QuoteFieldRow{20616, 68, QuoteRule::PercentScaled},    QuoteFieldRow{20620, kOpen, QuoteRule::Price},
    QuoteFieldRow{20624, kHigh, QuoteRule::Price},         QuoteFieldRow{20628, kLow, QuoteRule::Price},
};

constexpr std::array kStockRows{
    QuoteFieldRow{20632, kLast, QuoteRule::Price},       QuoteFieldRow{20636, 84, QuoteRule::Price},
    QuoteFieldRow{20640, kChange, QuoteRule::Change},    QuoteFieldRow{20644, kPreClose, QuoteRule::BasePrice},
    QuoteFieldRow{20648, 76, QuoteRule::Ratio},          QuoteFieldRow{20652, kOpen, QuoteRule::Price},
    QuoteFieldRow{20656, kVolume, QuoteRule::Volume},    QuoteFieldRow{20660, kHigh, QuoteRule::Price},
    QuoteFieldRow{20664, kCurVolume, QuoteRule::Volume}, QuoteFieldRow{20668, kLow, QuoteRule::Price},
    QuoteFieldRow{20672, kAmount, QuoteRule::Amount},    QuoteFieldRow{20676, 68, QuoteRule::TwoDecimals},
    QuoteFieldRow{20680, 112, QuoteRule::OneDecimal},    QuoteFieldRow{20684, 72, QuoteRule::PercentUnscaled},
};

constexpr std::array kFuturesRows{
    QuoteFieldRow{20688, kLast, QuoteRule::Price},
    QuoteFieldRow{20692, kCurVolume, QuoteRule::Volume},
    QuoteFieldRow{20696, 92, QuoteRule::Price},
    QuoteFieldRow{20700, kChange, QuoteRule::Change},
    QuoteFieldRow{20704, kPreClose, QuoteRule::BasePrice},
    QuoteFieldRow{20708, 84, QuoteRule::Ratio},
    QuoteFieldRow{20712, kOpen, QuoteRule::Price},
    QuoteFieldRow{20716, kHigh, QuoteRule::Price},
    QuoteFieldRow{20720, kLow, QuoteRule::Price},
    QuoteFieldRow{20724, kVolume, QuoteRule::Volume},
    QuoteFieldRow{20728, 72, QuoteRule::Volume},
    QuoteFieldRow{20732, 76, QuoteRule::Volume},
};

// As the futures rows, with the average price and the change ratio at other offsets and no
// twelfth row.
constexpr std::array kOptionRows{
    QuoteFieldRow{20688, kLast, QuoteRule::Price},
    QuoteFieldRow{20692, kCurVolume, QuoteRule::Volume},
    QuoteFieldRow{20696, 84, QuoteRule::Price},
    QuoteFieldRow{20700, kChange, QuoteRule::Change},
    QuoteFieldRow{20704, kPreClose, QuoteRule::BasePrice},
    QuoteFieldRow{20708, 76, QuoteRule::Ratio},
    QuoteFieldRow{20712, kOpen, QuoteRule::Price},
    QuoteFieldRow{20716, kHigh, QuoteRule::Price},
    QuoteFieldRow{20720, kLow, QuoteRule::Price},
    QuoteFieldRow{20724, kVolume, QuoteRule::Volume},
    QuoteFieldRow{20728, 72, QuoteRule::Volume},
};

CString Formatted(const wchar_t* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

COLORREF MoveColour(PriceMove move, const QuoteFieldColours& colours)
{
    // Flat leaves the switch for the final return, which also covers a value outside the enum.
    switch (move) {
    case PriceMove::Rising:
        return colours.rising;
    case PriceMove::Falling:
        return colours.falling;
    case PriceMove::Flat:
        break;
    }
    return colours.flat;
}

bool UsesNumberColour(QuoteRule rule)
{
    // Names the rules that RuleValue handles itself; the others go to NumberValue and its number
    // colour. The two have to stay in step, or a field would change colour group when its quote
    // becomes valid.
    return rule != QuoteRule::Price && rule != QuoteRule::BasePrice && rule != QuoteRule::Change &&
           rule != QuoteRule::Ratio;
}

struct FieldValue
{
    CString text;
    COLORREF colour = 0;
};

FieldValue NumberValue(QuoteRule rule, float value, const QuoteFieldColours& colours)
{
    // PercentScaled writes 0.0123 as 1.23%, while PercentUnscaled needs 1.23 for the same text. A
    // value that fails HasNonZeroValue becomes a dash; the flag is true for the rules that allow
    // zero.
    switch (rule) {
    case QuoteRule::Volume:
        return {FormatVolume(value), colours.number};
    case QuoteRule::Amount:
        return {FormatAmount(value), colours.number};
    case QuoteRule::PercentScaled:
        return {HasNonZeroValue(value, true) ? Formatted(L"%0.2f%%", value * 100.0) : CString(kDash), colours.number};
    case QuoteRule::TwoDecimals:
        return {HasNonZeroValue(value, true) ? Formatted(L"%0.2f", value) : CString(kDash), colours.number};
    case QuoteRule::OneDecimal:
        // Adding half a tenth and cutting rounds a positive value to tenths: 2.37 becomes 2.42,
        // then 24.2, cut to 24, and is written as 2.4.
        return {HasNonZeroValue(value, false)
                    ? Formatted(L"%0.1f", std::trunc((static_cast<double>(value) + 0.05) * 10.0) / 10.0)
                    : CString(kDash),
                colours.number};
    case QuoteRule::PercentUnscaled:
        return {HasNonZeroValue(value, true) ? Formatted(L"%0.2f%%", value) : CString(kDash), colours.number};
    default:
        // RuleValue returns earlier for the price rules, so this covers a rule added to the enum
        // without a case here: it shows a dash.
        break;
    }
    return {CString(kDash), colours.number};
}

FieldValue RuleValue(const QuoteFieldRow& row, const MarketInfo& quote, int digits, int compareDigits,
                     const QuoteFieldColours& colours)
{
    // Read as a float for every rule, volumes included, so each table offset has to point at a
    // float in the record.
    const float value = marketdata::QuoteFloat(quote, row.offset);
    // Change and ratio describe the last price, so without one both show a dash whatever the
    // record holds for them.
    const bool hasLast = HasNonZeroValue(quote.fPrice, false);
    switch (row.rule) {
    case QuoteRule::Price: {
        // A comparison needs both prices; if either fails the test, the text keeps the neutral
        // colour instead of showing a false rise or fall.
        const bool compared = HasNonZeroValue(value, false) && HasNonZeroValue(quote.fPreClose, false);
        return {FormatFloatPrice(digits, value, false),
                compared ? MoveColour(ComparePrice(value, quote.fPreClose, compareDigits), colours) : colours.neutral};
    }
    case QuoteRule::BasePrice:
        return {FormatFloatPrice(digits, value, false), colours.neutral};
    case QuoteRule::Change:
        if (!hasLast || !HasNonZeroValue(value, true)) {
            return {CString(kDash), colours.neutral};
        }
        return {FormatFloatPrice(digits, value, true), MoveColour(ComparePrice(value, 0.0f, compareDigits), colours)};
    case QuoteRule::Ratio: {
        if (!hasLast || !HasNonZeroValue(value, true)) {
            return {CString(kDash), colours.neutral};
        }
        // The sign alone decides here, without the compareDigits threshold used for Change, and a
        // zero ratio is neutral rather than flat.
        const COLORREF colour = value > 0 ? colours.rising : value < 0 ? colours.falling : colours.neutral;
        return {Formatted(L"%0.2f%%", value * 100.0), colour};
    }
    default:
        break;
    }
    return NumberValue(row.rule, value, colours);
}

} // namespace

std::span<const QuoteFieldRow> QuoteFieldRows(int kind)
{
    // The spans point into constant tables with static storage, so they stay valid after the call.
    switch (kind) {
    case 1:
        return kStockRows;
    case 2:
        return kFuturesRows;
    case 3:
        return kOptionRows;
    case 4:
    case 8:
        return kIndexRows;
    default:
        break;
    }
    return {};
}

std::optional<std::size_t> ChangeRatioOffset(int kind)
{
    for (const QuoteFieldRow& row : QuoteFieldRows(kind)) {
        // The first Ratio row decides: offset 76 for kinds 1 and 3, 84 for kind 2, and 64 for
        // kinds 4 and 8.
        if (row.rule == QuoteRule::Ratio) {
            return row.offset;
        }
    }
    return std::nullopt;
}

int QuoteFieldsHeight(int kind)
{
    const auto count = static_cast<int>(QuoteFieldRows(kind).size());
    // Two fields share a line and an odd last one takes its own: 11 option rows give 20 x 6 = 120,
    // the same as 12 futures rows.
    return kRowHeight * ((count + 1) / 2);
}

std::vector<QuoteField> BuildQuoteFields(int kind, const MarketInfo& quote, bool valid, int digits, int compareDigits,
                                         const QuoteFieldColours& colours, const std::function<CString(UINT)>& loadText)
{
    std::vector<QuoteField> fields;
    for (const QuoteFieldRow& row : QuoteFieldRows(kind)) {
        QuoteField field;
        field.caption = loadText(row.caption);
        // An invalid quote is not read at all: the caption still appears, with an empty value
        // rather than a dash.
        if (valid) {
            FieldValue value = RuleValue(row, quote, digits, compareDigits, colours);
            field.value = std::move(value.text);
            field.colour = value.colour;
        } else {
            field.colour = UsesNumberColour(row.rule) ? colours.number : colours.neutral;
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

} // namespace pxr9::intraday
