/*
 * Samples a symbol's price path at minute ends to build one trading day's line, summing price
 * times volume along the way for the running average.
 */
#include "sim/lib/MinuteHistory.h"

#include "sim/lib/TradingDay.h"

#include <algorithm>

namespace pxr9::sim {

MinuteDay MakeMinuteDay(const PricePath& path, std::int64_t day, std::int64_t now)
{
    const int digits = path.Spec().digits;
    const std::int64_t begin = TradingDayBegin(day);
    const double reference = RoundToDigits(path.PriceAt(static_cast<double>(begin)), digits);

    MinuteDay result;
    result.header.nCodeId = path.Spec().codeId;
    result.header.nDay = static_cast<std::int32_t>(day);
    result.header.fClose = static_cast<float>(reference);
    if (now >= begin) {
        // Only ended minutes count: 125 seconds into the day gives minute 2, so points 0, 1 and 2.
        // The cap stops a past day at its own end.
        const std::int64_t lastMinute = std::min<std::int64_t>(kSecondsPerDay / 60, FloorDiv(now - begin, 60));
        double tradedValue = 0;
        double tradedVolume = 0;
        for (std::int64_t minute = 0; minute <= lastMinute; ++minute) {
            const std::int64_t end = begin + minute * 60;
            const double price = RoundToDigits(path.PriceAt(static_cast<double>(end)), digits);
            // Point 0 has no minute before it within the day, so it carries no volume.
            const double volume = minute == 0 ? 0.0 : path.VolumeOf(end - 60, 60);
            tradedValue += price * volume;
            tradedVolume += volume;
            FeedUptrendItem item{};
            item.nTime = static_cast<std::int32_t>(end);
            item.fPrice = static_cast<float>(price);
            // Point 0 has no volume to divide by and shows its price. Afterwards 100 lots at 10
            // and 300 at 11 give 4300 / 400 = 10.75.
            item.fAveragePrice = static_cast<float>(tradedVolume > 0 ? tradedValue / tradedVolume : price);
            item.fVolume = static_cast<float>(volume);
            result.items.push_back(item);
        }
    }
    result.header.nCount = static_cast<std::int32_t>(result.items.size());
    return result;
}

} // namespace pxr9::sim
