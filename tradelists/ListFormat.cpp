/*
 * Turns the raw values of orders and deals into cell texts, language text ids and yes/no answers;
 * no function keeps state, so results depend on the arguments alone. Money goes through a finite
 * check, a rounding rule and TwoDecimals, and a negative zero is then replaced. WidestFigures and
 * NeedsMoreRoom belong together: the first makes the text a column has room for, the second
 * compares a new text with it.
 */
#include "tradelists/ListFormat.h"

#include "marketdata/DecimalMath.h"
#include "marketdata/PriceText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <iterator>

namespace pxr9::tradelists {
namespace {

constexpr double kNearPoints = 20.0;

// The value with two decimals, as "%.2f" writes it (std::to_chars is specified to match printf),
// without the cost of a formatted print: the lists write hundreds of these per quote burst.
CString TwoDecimals(double value)
{
    char digits[64];
    // std::to_chars writes no terminator, so the length is taken from the end pointer and passed
    // on explicitly.
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 2);
    wchar_t wide[64];
    const auto length = static_cast<int>(written.ptr - digits);
    std::copy(digits, written.ptr, wide);
    return CString(wide, length);
}

} // namespace

int DirectionTextId(int direction)
{
    return direction == 1 ? 9106 : 9110;
}

int OrderTypeTextId(int type)
{
    switch (type) {
    case 2:
        return 8284;
    case 4:
        return 7895;
    default:
        return 0;
    }
}

int ValidityTextId(int validity)
{
    return validity == 1 ? 8416 : 8432;
}

int DealReasonTextId(int reason)
{
    // Reasons are compared as whole values, not bit by bit: 160 (128 + 32) needs its own case, and
    // a sum such as 3 has no text.
    switch (reason) {
    case 1:
    case 8:
    case 64:
    case 128:
    case 160:
        return 8616;
    case 2:
        return 7899;
    case 4:
        return 7895;
    case 16:
        return 9890;
    case 32:
        return 61031; // the take-profit text; 9894 titles the swap column

    default:
        return 0;
    }
}

bool IsOpeningDeal(int reason)
{
    return reason == 1 || reason == 2 || reason == 4;
}

bool IsResultDeal(int reason)
{
    // Not the opposite of IsOpeningDeal: for an unlisted reason such as 0 both return false.
    return reason == 8 || reason == 16 || reason == 32 || reason == 64 || reason == 128 || reason == 160;
}

bool IsLevelSet(double level)
{
    // The magnitude counts, so -0.5 is a set level while 0.0009 and NaN are not.
    return std::isfinite(level) && std::fabs(level) >= kNoLevel;
}

CString FormatLots(double lots)
{
    return TwoDecimals(lots);
}

CString FormatMoney(double value)
{
    if (!std::isfinite(value))
        return kUnknownFigure;
    // Adding 0.0 turns a negative zero into a plain one; the text check catches a tiny negative
    // value that still prints as "-0.00".
    const CString text = TwoDecimals(RoundHalfUp(2, value) + 0.0);
    return text == L"-0.00" ? CString(L"0.00") : text;
}

double RoundCentsBiased(double value)
{
    // The extra 0.001 makes up for products that land just under a half: 1.005 * 100 is
    // 100.49999999999999 in binary, plus 0.501 truncates to 101 and gives 1.01, where 0.5 would
    // give 1.00. It also lifts values slightly below the half, so 1.004995 becomes 1.01 too.
    const double scaled = value >= 0 ? value * 100 + 0.501 : value * 100 - 0.501;
    return std::trunc(scaled) / 100;
}

CString FormatCentsBiased(double value)
{
    if (!std::isfinite(value))
        return kUnknownFigure;
    const CString text = TwoDecimals(RoundCentsBiased(value) + 0.0);
    return text == L"-0.00" ? CString(L"0.00") : text;
}

CString FormatListPrice(double price, int digits)
{
    if (!std::isfinite(price))
        return kUnknownFigure;
    return FormatPrice(digits, price);
}

CString OrderLevelText(double price, int points, bool usesPoints, int digits)
{
    // Checked before the number is formatted, so a NaN price with no distance leaves the cell
    // empty and does not read "---".
    if (!IsLevelSet(price) && points == 0)
        return {};
    if (usesPoints) {
        CString text;
        text.Format(L"%d", points == 0 ? 1 : points);
        return text;
    }
    return FormatListPrice(price, digits);
}

bool IsNearMarket(double reference, double level, int digits, int pipsRatio)
{
    if (digits <= 0 || pipsRatio == 0 || !std::isfinite(reference) || !std::isfinite(level))
        return false;
    // With 5 digits and a ratio of 10 the unit is 100000 / 10 = 10000. A reference of 1.10000 and
    // a level of 1.10200 are then 20 points apart and count as near; 1.10210 gives 21 and does
    // not.
    const auto unit = static_cast<long long>(std::llround(std::pow(10.0, digits))) / pipsRatio;
    const double distance = std::fabs(RoundDouble(digits, reference) - level) * static_cast<double>(unit);
    // Rounding to four decimals and the small allowance keep floating-point noise from pushing a
    // distance of exactly 20 over the limit.
    return RoundDouble(4, distance) <= kNearPoints + 1e-5;
}

int PriceCellStatus(int type, int direction)
{
    const bool buyLimit = type == 2 && direction == 1;
    const bool sellStop = type == 4 && direction != 1;
    return buyLimit || sellStop ? 0 : 1;
}

CString WidestFigures(std::wstring_view text)
{
    std::wstring widest(text);
    std::replace_if(
        widest.begin(), widest.end(), [](wchar_t c) { return std::iswdigit(c) != 0; }, L'8');
    return CString(widest.c_str());
}

bool NeedsMoreRoom(std::wstring_view text, const CString& kept)
{
    const std::wstring_view room = kept.Str();
    // Length decides first. At equal length the figures are compared with the 8s of `kept`, which
    // must therefore come from WidestFigures: "12.5" has three figures against two in "-8.8" and
    // needs more room.
    if (text.size() != room.size())
        return text.size() > room.size();
    return std::count_if(text.begin(), text.end(), [](wchar_t c) { return std::iswdigit(c) != 0; }) >
           std::count(room.begin(), room.end(), L'8');
}

CString TabCaption(const CString& caption, int rows)
{
    if (rows == 0)
        return caption;
    CString text;
    text.Format(L"%s(%d)", caption.GetString(), rows);
    return text;
}

} // namespace pxr9::tradelists
