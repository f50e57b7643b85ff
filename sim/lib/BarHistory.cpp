/*
 * Cuts bars out of a continuous price path by sampling it, so a bar is computed on request and not
 * stored. A request is first turned into an inclusive range of bar starts on the period's grid,
 * limited by the start of history and by the current time. Each start in that range then becomes
 * one bar, and the bar in progress is cut off at now.
 */
#include "sim/lib/BarHistory.h"

#include "outside/barfetch/FeedProtocol.h"
#include "sim/lib/TradingDay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pxr9::sim {
namespace {

constexpr std::int64_t kHistoryStart = 946684800; // 2000-01-01 00:00 UTC
// High and low come from prices sampled across the bar: at least 8 steps, one a minute for bars
// of up to 96 minutes, 96 steps for longer bars; hour bars thus see every minute boundary.
std::int64_t SampleSteps(std::int64_t periodSeconds)
{
    return std::clamp<std::int64_t>(periodSeconds / 60, 8, 96);
}

// The day bar starts kTradingDayLead before midnight UTC, and the equal stamp shift brings its
// time back to 00:00. For the others the shift is the period: the 5-minute bar from 10:00 is
// stamped 10:05, even while in progress.
constexpr PeriodRule kRules[] = {
    {35, 60, 0, 60},    {1, 300, 0, 300},   {2, 900, 0, 900},
    {3, 1800, 0, 1800}, {4, 3600, 0, 3600}, {5, kSecondsPerDay, -kTradingDayLead, kTradingDayLead},
};

std::int64_t BarStart(const PeriodRule& rule, std::int64_t time)
{
    return FloorDiv(time - rule.alignOffset, rule.seconds) * rule.seconds + rule.alignOffset;
}

FeedKLineBar MakeBar(const PricePath& path, const PeriodRule& rule, std::int64_t start, std::int64_t now)
{
    const int digits = path.Spec().digits;
    const std::int64_t until = std::min(start + rule.seconds, now);
    double high = path.PriceAt(static_cast<double>(start));
    double low = high;
    const std::int64_t steps = SampleSteps(rule.seconds);
    const double stepSeconds = static_cast<double>(rule.seconds) / static_cast<double>(steps);
    // A 5-minute bar takes 8 steps of 37.5 s. Times are capped at until, so the closing price is
    // sampled too and high and low enclose it.
    for (std::int64_t i = 1; i <= steps; ++i) {
        const double time =
            std::min(static_cast<double>(start) + stepSeconds * static_cast<double>(i), static_cast<double>(until));
        const double price = path.PriceAt(time);
        high = std::max(high, price);
        low = std::min(low, price);
        if (time >= static_cast<double>(until))
            break;
    }
    // The share of the period already past scales the volume: an hour bar at half past carries
    // half its full volume.
    const double elapsed = static_cast<double>(until - start) / static_cast<double>(rule.seconds);
    const double volume = std::round(path.VolumeOf(start, rule.seconds) * elapsed);
    const double close = RoundToDigits(path.PriceAt(static_cast<double>(until)), digits);

    FeedKLineBar bar{};
    bar.nTime = static_cast<std::int32_t>(start + rule.stampShift);
    bar.fOpen = static_cast<float>(RoundToDigits(path.PriceAt(static_cast<double>(start)), digits));
    bar.fHigh = static_cast<float>(RoundToDigits(high, digits));
    bar.fLow = static_cast<float>(RoundToDigits(low, digits));
    bar.fClose = static_cast<float>(close);
    bar.fVolume = static_cast<float>(volume);
    bar.fAmount = static_cast<float>(volume * close);
    return bar;
}

} // namespace

std::optional<PeriodRule> FindPeriodRule(std::int32_t kLineType)
{
    for (const PeriodRule& rule : kRules) {
        if (rule.kLineType == kLineType)
            return rule;
    }
    return std::nullopt;
}

std::vector<FeedKLineBar> MakeBars(const PricePath& path, const PeriodRule& rule, std::int64_t anchorTime, int count,
                                   std::int64_t now)
{
    std::vector<FeedKLineBar> bars;
    if (count == 0)
        return bars;
    const std::int64_t wanted = std::min<std::int64_t>(std::abs(count), barfetch::kMaxBarsPerDelivery);
    const std::int64_t currentStart = BarStart(rule, now);
    // The bar that holds the first moment of 2000 is left out; history begins with the next one.
    const std::int64_t earliestStart = BarStart(rule, kHistoryStart) + rule.seconds;

    std::int64_t first = 0;
    std::int64_t last = 0;
    if (count < 0) {
        // Both ends are inclusive, hence wanted - 1: with hour bars, count -3 and now 10:20, last
        // is 10:00 and first 08:00.
        last = BarStart(rule, anchorTime <= 0 ? now : std::min(anchorTime, now));
        first = std::max(last - (wanted - 1) * rule.seconds, earliestStart);
    } else {
        first = std::max(BarStart(rule, anchorTime), earliestStart);
        // An anchor in a later bar than the current one leaves first above last, so the result is
        // empty.
        last = std::min(first + (wanted - 1) * rule.seconds, currentStart);
    }
    for (std::int64_t start = first; start <= last; start += rule.seconds)
        bars.push_back(MakeBar(path, rule, start, now));
    return bars;
}

} // namespace pxr9::sim
