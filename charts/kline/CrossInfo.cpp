/*
 * Turns one bar into the coloured texts of an information window. BuildCrossInfoItems puts the
 * time first and then appends label and value pairs, so an item's position is the only thing that
 * tells what it is. Prices pass through ChangeColour and ratios through Percent, both measured
 * from the same base price. The list has 15 items, or 19 with the volume and amount pairs, and is
 * empty without a bar.
 */
#include "charts/kline/CrossInfo.h"

#include "charts/kline/TimeAxisLayout.h"
#include "marketdata/PriceText.h"

#include <cmath>

namespace pxr9::kline {

namespace {

constexpr int kOpenText = 20476;
constexpr int kHighText = 20480;
constexpr int kLowText = 20484;
constexpr int kCloseText = 20488;
constexpr int kVolumeText = 20492;
constexpr int kAmountText = 20496;
constexpr int kPositionText = 20884; // futures and options show open interest in the amount's place
constexpr int kChangeText = 20872;
constexpr int kChangePercentText = 20876;
constexpr int kAmplitudeText = 20880;
constexpr COLORREF kAmplitudeLabel = RGB(199, 142, 31);

CString Percent(double numerator, double base)
{
    // A zero base is tested before the division; an infinite or NaN quotient gives the same
    // marker. For example, 1.5 on a base of 60 gives 2.50%.
    if (base == 0.0 || !std::isfinite(numerator / base)) {
        return L"---";
    }
    CString text;
    text.Format(L"%.2f%%", numerator * 100.0 / base);
    return text;
}

CString TimeText(const CrossInfoBar& input)
{
    const TimeParts& t = input.time;
    CString text;
    // Fixed-width fields without separators: 9 March, 14:05 reads 03091405 on an intraday period.
    if (IsIntradayPeriod(input.kLineType)) {
        text.Format(L"%02d%02d%02d%02d", t.month, t.day, t.hour, t.minute);
    } else if (input.kLineType == 8) {
        text.Format(L"%d", t.year);
    } else {
        text.Format(L"%d%02d%02d", t.year, t.month, t.day);
    }
    return text;
}

} // namespace

COLORREF ChangeColour(const CrossInfoColours& colours, int digits, float a, float b)
{
    // With 2 digits the threshold is 0.001: 10.01 against 10.00 is a rise, while a difference of
    // 0.0005 either way is flat.
    const double threshold = std::pow(10.0, -(digits + 1));
    const double difference = static_cast<double>(a) - static_cast<double>(b);
    if (difference > threshold) {
        return colours.rise;
    }
    if (difference < -threshold) {
        return colours.fall;
    }
    return colours.flat;
}

std::vector<CrossInfoItem> BuildCrossInfoItems(const CrossInfoBar& input, const CrossInfoColours& colours,
                                               const std::function<CString(int)>& labelText)
{
    std::vector<CrossInfoItem> items;
    if (input.bar == nullptr) {
        return items;
    }
    const KLineBar& bar = *input.bar;
    // The first bar has no previous close, so its own open is the base: its open is then coloured
    // flat and its change is close minus open.
    const float base = input.previous ? input.previous->close : bar.open;
    const int digits = input.digits;
    const auto price = [digits](float value) { return FormatFloatPrice(digits, value, true); };
    const auto add = [&items](const CString& text, COLORREF colour) { items.push_back(CrossInfoItem{text, colour}); };
    const auto against = [&](float value) { return ChangeColour(colours, digits, value, base); };

    add(TimeText(input), colours.text);
    add(labelText(kOpenText), colours.label);
    add(price(bar.open), against(bar.open));
    add(labelText(kHighText), colours.label);
    add(price(bar.high), against(bar.high));
    add(labelText(kLowText), colours.label);
    add(price(bar.low), against(bar.low));
    add(labelText(kCloseText), colours.label);
    add(price(bar.close), against(bar.close));
    // A zero change is a number here, not the no-value marker.
    CString change;
    change.Format(L"%.*f", digits, static_cast<double>(bar.close) - base);
    add(labelText(kChangeText), colours.label);
    add(change, against(bar.close));
    add(labelText(kChangePercentText), colours.label);
    add(Percent(static_cast<double>(bar.close) - base, base), against(bar.close));
    add(labelText(kAmplitudeText), kAmplitudeLabel);
    // The high-low range is taken relative to the base, not to the low: high 10.5, low 10.0 and
    // base 10.0 give 5.00%.
    add(Percent(static_cast<double>(bar.high) - bar.low, base), colours.label);
    // These kinds end here with 15 items, so a reader of the list must not expect the last four.
    if (input.symbolKind == 4 || input.symbolKind == 8) {
        return items;
    }
    const CString volume = FormatVolume(bar.volume);
    add(labelText(kVolumeText), colours.label);
    add(volume, colours.label);
    // Kinds without an amount or a position repeat the volume in the label's place.
    const bool futures = input.symbolKind == 2 || input.symbolKind == 3;
    add(input.symbolKind == 1 ? labelText(kAmountText) : futures ? labelText(kPositionText) : volume, colours.label);
    add(futures ? CString(L"0") : FormatAmount(bar.amount), colours.label);
    return items;
}

} // namespace pxr9::kline
