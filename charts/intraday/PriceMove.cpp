/*
 * Classifies a price against a reference and turns the result into a colour slot. The digits from
 * CompareDigits set the threshold in ComparePrice, and MoveColourSlot maps the move it returns;
 * HasNonZeroValue tells whether a field holds a value at all.
 */
#include "charts/intraday/PriceMove.h"

#include "foundation/DecimalCompare.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "marketdata/TradeTimeInfo.h"

#include <cmath>

namespace pxr9::intraday {

namespace {

constexpr int kUnknownDigits = 3;
constexpr int kRisingSlot = 35;
constexpr int kFlatSlot = 36;
constexpr int kFallingSlot = 37;

} // namespace

PriceMove ComparePrice(float value, float reference, int digits)
{
    // The extra decimal keeps float rounding noise from counting as a move. With 2 digits the
    // threshold is 0.001, so 10.01 against 10.00 rises, while a difference of 0.0004 is flat. A
    // NaN fails both comparisons and is flat too.
    const auto threshold = static_cast<float>(std::pow(10.0, -(digits + 1)));
    const float difference = value - reference;
    if (difference > threshold) {
        return PriceMove::Rising;
    }
    if (difference < -threshold) {
        return PriceMove::Falling;
    }
    return PriceMove::Flat;
}

int CompareDigits(int codeId)
{
    TradeTimeInfo info;
    // Preset so that a successful lookup that leaves the field alone still yields 3.
    info.digits = kUnknownDigits;
    if (!CData::GetInstance()->GetTradeTimeInfo(0, codeId, info)) {
        return kUnknownDigits;
    }
    return info.digits;
}

int MoveColourSlot(PriceMove move)
{
    switch (move) {
    case PriceMove::Rising:
        return kRisingSlot;
    case PriceMove::Falling:
        return kFallingSlot;
    case PriceMove::Flat:
        break;
    }
    return kFlatSlot;
}

bool HasNonZeroValue(float value, bool zeroAllowed)
{
    if (std::isnan(value) || CMarketData::IsInvalidValue(value)) {
        return false;
    }
    // A value that rounds to zero at four decimals is no value (a price of 0.000004 shows as none).
    constexpr float kZeroTolerance = 0.00001f;
    return zeroAllowed || std::fabs(RoundDecimal(4, value)) > kZeroTolerance;
}

} // namespace pxr9::intraday
