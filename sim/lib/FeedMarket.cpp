/*
 * Turns each symbol's price path into live quotes and a five-level book. Quote keeps one running
 * total per code for the current trading day; CountMinutes brings it up to the last whole minute,
 * and the quote then adds a share of the minute under way. A pinned price replaces the path's
 * price in the quote alone, not in those totals. Depth builds its levels from a finished quote, so
 * the two agree on the price.
 */
#include "sim/lib/FeedMarket.h"

#include "sim/lib/TradingDay.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace pxr9::sim {
namespace {

constexpr std::uint64_t kCurrentVolumeTag = 0x4355525630ull; // "CURV0"
constexpr std::uint64_t kDepthTag = 0x4445505448ull;         // "DEPTH"
constexpr int kDepthLevels = 5;

} // namespace

FeedMarket::FeedMarket(const SymbolCatalog& catalog, std::uint64_t seed) : m_catalog(catalog)
{
    // The map is filled only here, so pointers that FindPath hands out stay valid as long as the
    // market lives.
    for (const SymbolSpec& spec : catalog.All())
        m_paths.emplace(spec.codeId, PricePath(seed, spec));
}

const PricePath* FeedMarket::FindPath(std::int32_t codeId) const
{
    const auto found = m_paths.find(codeId);
    return found == m_paths.end() ? nullptr : &found->second;
}

MarketInfo FeedMarket::Quote(std::int32_t codeId, std::int64_t nowMs)
{
    const PricePath* path = FindPath(codeId);
    assert(path != nullptr);
    const SymbolSpec& spec = path->Spec();
    const double exactNow = static_cast<double>(nowMs) / 1000.0;
    const auto now = static_cast<std::int64_t>(std::floor(exactNow));
    const std::int64_t day = TradingDayOf(now);
    const std::int64_t begin = TradingDayBegin(day);

    DayTotals& totals = m_days[codeId];
    // A new trading day, or a clock set back before the minutes already counted, counts afresh.
    if (totals.day != day || FloorDiv(now - begin, 60) < totals.minutesCounted) {
        totals = DayTotals{};
        totals.day = day;
        // High and low start at the opening price; from 0 the low would stay at 0.
        totals.high = totals.low = path->PriceAt(static_cast<double>(begin));
    }
    CountMinutes(*path, totals, now);

    const double reference = RoundToDigits(path->PriceAt(static_cast<double>(begin)), spec.digits);
    const auto pinned = m_pinned.find(codeId);
    const double price =
        RoundToDigits(pinned != m_pinned.end() ? pinned->second : path->PriceAt(exactNow), spec.digits);
    const std::int64_t minuteStart = begin + totals.minutesCounted * 60;
    const double minuteShare = static_cast<double>(now - minuteStart) / 60.0;
    // The unfinished minute counts in proportion: 15 seconds into a minute with a volume of 80,
    // the share is 0.25 and 20 is added. This goes into the quote only, so the minute is not
    // counted twice once it ends.
    const double minuteVolume = std::round(path->VolumeOf(minuteStart, 60) * minuteShare);
    const double currentVolume =
        std::round(spec.volumePerMinute / 60.0 * (0.5 + path->Uniform(kCurrentVolumeTag, now)));

    MarketInfo quote{};
    quote.fPreClose = static_cast<float>(reference);
    quote.fOpen = static_cast<float>(reference);
    // The totals know only the opening and minute-end prices, so the price of the moment is joined
    // in to keep it between low and high.
    quote.fHigh = static_cast<float>(RoundToDigits(std::max(totals.high, price), spec.digits));
    quote.fLow = static_cast<float>(RoundToDigits(std::min(totals.low, price), spec.digits));
    quote.fPrice = static_cast<float>(price);
    quote.fCurVolume = static_cast<float>(currentVolume);
    quote.fVolume = static_cast<float>(totals.volume + minuteVolume);
    quote.fAmount = static_cast<float>(totals.amount + minuteVolume * price);
    quote.fChange = static_cast<float>(price - reference);
    // One raw price (the bid) in both fields: the trade symbol's spread, all of it on the buy side,
    // turns it into the prices the broker trades at (sell at the bid, buy at the bid plus the spread).
    quote.fBuy = static_cast<float>(price);
    quote.fSell = static_cast<float>(price);
    quote.nTime = static_cast<std::int32_t>(now);
    quote.fCurAmount = static_cast<float>(currentVolume * price);
    quote.nCategoryLow = static_cast<std::uint8_t>(spec.categoryKey & 0xFF);
    quote.nCategoryMiddle = static_cast<std::uint8_t>((spec.categoryKey >> 8) & 0xFF);
    quote.nCategoryHigh = static_cast<std::uint8_t>((spec.categoryKey >> 16) & 0xFF);
    quote.nCodeId = codeId;
    return quote;
}

BuySellRecord FeedMarket::Depth(const MarketInfo& quote) const
{
    const PricePath* path = FindPath(quote.nCodeId);
    assert(path != nullptr);
    const SymbolSpec& spec = path->Spec();
    // A gap below one price step could round two levels to the same price. With 2 digits and a
    // spread of 0.30 the gap is max(0.01, 0.10) = 0.10: bids 1950.10, 1950.00 and on down, asks
    // from 1950.40 up.
    const double gap = std::max(std::pow(10.0, -spec.digits), spec.spread / 3.0);
    // The book's best buy is the bid and its best sell the ask, a spread above it.
    const double ask = RoundToDigits(quote.fBuy + spec.spread, spec.digits);
    BuySellRecord record{};
    record.nCodeId = quote.nCodeId;
    record.nFlags = kBuySellHasBuy | kBuySellHasSell;
    for (int level = 0; level < kDepthLevels; ++level) {
        // Five levels use the offsets 0 to 9, even for buys and odd for sells, so with 16 numbers
        // per second no draw is shared with another second.
        const std::int64_t draw = static_cast<std::int64_t>(quote.nTime) * 16 + level * 2;
        record.buy.aLevels[level].fPrice = static_cast<float>(RoundToDigits(quote.fBuy - gap * level, spec.digits));
        record.buy.aLevels[level].fVolume = static_cast<float>(1 + std::floor(path->Uniform(kDepthTag, draw) * 50));
        record.sell.aLevels[level].fPrice = static_cast<float>(RoundToDigits(ask + gap * level, spec.digits));
        record.sell.aLevels[level].fVolume =
            static_cast<float>(1 + std::floor(path->Uniform(kDepthTag, draw + 1) * 50));
    }
    return record;
}

void FeedMarket::CountMinutes(const PricePath& path, DayTotals& totals, std::int64_t now) const
{
    const std::int64_t begin = TradingDayBegin(totals.day);
    const std::int64_t wholeMinutes = std::min<std::int64_t>(kSecondsPerDay / 60, FloorDiv(now - begin, 60));
    // Only minutes not yet counted are added: with 3 counted and now 5 minutes 20 seconds into the
    // day, minutes 4 and 5 follow. A long gap between quotes is caught up here in one call.
    for (std::int64_t minute = totals.minutesCounted + 1; minute <= wholeMinutes; ++minute) {
        const std::int64_t end = begin + minute * 60;
        const double price = path.PriceAt(static_cast<double>(end));
        const double volume = path.VolumeOf(end - 60, 60);
        totals.high = std::max(totals.high, price);
        totals.low = std::min(totals.low, price);
        totals.volume += volume;
        totals.amount += volume * price;
    }
    totals.minutesCounted = std::max(totals.minutesCounted, wholeMinutes);
}

} // namespace pxr9::sim
