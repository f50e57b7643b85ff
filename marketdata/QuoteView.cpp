/*
 * Builds a window's quote in a fixed order: copy the stored bytes, round the prices, then derive
 * change and ratios from the rounded values. The market kind chooses the byte offsets that receive
 * the results, since the same bytes mean different things per kind. DeriveQuotePrices takes a
 * shorter way to the prices alone and shares the rounding, so both give the same prices.
 */
#include "marketdata/QuoteView.h"

#include "marketdata/DecimalMath.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteBytes.h"

#include <cstring>

namespace pxr9::marketdata {
namespace {

float Rounded(int digits, float value)
{
    return static_cast<float>(RoundHalfUp(digits, value));
}

void RoundPrices(MarketInfo& view, int digits)
{
    view.fPrice = Rounded(digits, view.fPrice);
    view.fBuy = Rounded(digits, view.fBuy);
    view.fSell = Rounded(digits, view.fSell);
    view.fHigh = Rounded(digits, view.fHigh);
    view.fLow = Rounded(digits, view.fLow);
    view.fPreClose = Rounded(digits, view.fPreClose);
    view.fOpen = Rounded(digits, view.fOpen);
}

// Change ratio and amplitude ratio at the given offsets, average price at a third (0: none).
enum class Amplitude
{
    WhenHighSet,
    Always,
};

// Ratios are fractions of the base: with base 1.2, price 1.212, high 1.22 and low 1.196 the change
// is 0.01 and the amplitude 0.02. A value whose divisor is near zero is not written, so the caller
// must first put there what should remain.
void SetRatios(MarketInfo& view, float base, std::size_t changeOffset, std::size_t amplitudeOffset,
               std::size_t averageOffset, Amplitude amplitude = Amplitude::WhenHighSet)
{
    if (!IsNearZero(base)) {
        SetQuoteFloat(view, changeOffset, (view.fPrice - base) / base);
        if (amplitude == Amplitude::Always || !IsNearZero(view.fHigh))
            SetQuoteFloat(view, amplitudeOffset, (view.fHigh - view.fLow) / base);
    }
    if (averageOffset != 0 && !IsNearZero(view.fVolume))
        SetQuoteFloat(view, averageOffset, view.fAmount / view.fVolume);
}

} // namespace

QuotePrices DeriveQuotePrices(const MarketInfo& stored, std::optional<int> digits)
{
    QuotePrices prices{stored.fBuy, stored.fSell, stored.fPrice, stored.fHigh, stored.fLow, stored.nTime};
    if (!digits)
        return prices;
    for (float* price : {&prices.buy, &prices.sell, &prices.last, &prices.high, &prices.low})
        *price = Rounded(*digits, *price);
    return prices;
}

float ChangeBase(const MarketInfo& quote)
{
    return IsNearZero(quote.fPreClose) ? quote.fOpen : quote.fPreClose;
}

void DeriveQuoteView(const MarketInfo& stored, int marketKind, std::optional<int> digits, MarketInfo& view)
{
    CopyQuoteBytes(view, 0, QuoteData(stored), 84);
    // The view holds the finance block 8 bytes further on than the stored record, at 96 to 135.
    // Bytes 84 to 95 are not copied and keep the caller's fill until a market kind writes them.
    CopyQuoteBytes(view, 96, QuoteData(stored) + 88, 40);
    if (digits)
        RoundPrices(view, *digits);

    const float base = ChangeBase(view);
    const bool noBase = IsNearZero(base) || CMarketData::IsInvalidValue(base);
    view.fChange = noBase ? 0.0f : view.fPrice - base;
    // A zero base makes SetRatios leave out both ratios.
    const float ratioBase = noBase ? 0.0f : base;

    switch (marketKind) {
    case 1:
    case 3: {
        // These offsets lie in the copied part, so without this a ratio that cannot be derived
        // would show the stored bytes.
        SetQuoteWord(view, 76, kUnsetBits);
        SetQuoteWord(view, 80, kUnsetBits);
        if (marketKind == 1) {
            SetQuoteFloat(view, 72, 0.0f);
            SetQuoteFloat(view, 116, 0.0f);
        }
        SetRatios(view, ratioBase, 76, 80, 84);
        if (marketKind == 1) {
            const double turnoverBase = [&] {
                double value = 0;
                std::memcpy(&value, QuoteData(stored) + 88 + 24, sizeof(value));
                return value;
            }();
            const float earningsBase = QuoteFloat(stored, 88 + 32);
            // A volume of 5000 over a base of 200000 gives 2.5, a percentage, unlike the ratios.
            if (!IsNearZero(turnoverBase))
                SetQuoteFloat(view, 72, static_cast<float>(view.fVolume / turnoverBase * 100));
            if (!IsNearZero(earningsBase))
                SetQuoteFloat(view, 116, view.fPrice / earningsBase);
        }
        break;
    }
    case 2:
        SetQuoteWord(view, 84, kUnsetBits);
        SetQuoteWord(view, 88, kUnsetBits);
        SetRatios(view, ratioBase, 84, 88, 92);
        break;
    case 4:
    case 8:
        SetQuoteFloat(view, 64, 0.0f);
        SetQuoteFloat(view, 68, 0.0f);
        SetRatios(view, ratioBase, 64, 68, 0, Amplitude::Always);
        break;
    default:
        break;
    }
}

} // namespace pxr9::marketdata
