/*
 * Builds the day texts from a symbol's trade times. Each record in force is shifted by the zone
 * offset in minutes, then moved to the neighbouring day or split at midnight if it leaves its day.
 * Segments are appended in record order, without sorting.
 */
#include "trading/TradeTimeTexts.h"

CString FormatMinutes(std::int16_t minutes)
{
    const auto value = static_cast<std::uint16_t>(minutes);
    CString text;
    // 1440 gives "24:00" and not "00:00", which suits a segment that ends at midnight.
    text.Format(L"%02u:%02u", static_cast<unsigned>(value / 60), static_cast<unsigned>(value % 60));
    return text;
}

namespace pxr9::trading {

namespace {

constexpr std::int16_t kDayMinutes = 1440;

void AppendSegment(DayTexts& texts, int day, std::int16_t from, std::int16_t to)
{
    // Drops a weekday outside 0 to 6, which would index past the array.
    if (day < 0 || day >= 7)
        return;
    texts[day].AppendFormat(L"%s-%s. ", FormatMinutes(from).GetString(), FormatMinutes(to).GetString());
}

bool IsInForce(const PXR9_TRADETIME_INFO& record, std::uint32_t symbolId)
{
    return record.state26 == 0 && record.state28 == 0 && record.state57 == 0 && record.Enable != 0 &&
           record.symbolid == symbolId;
}

} // namespace

DayTexts BuildTradeTimeTexts(const std::vector<std::shared_ptr<const PXR9_TRADETIME_INFO>>& records,
                             std::uint32_t symbolId, int zoneHours)
{
    DayTexts texts;
    const auto shift = static_cast<std::int16_t>(zoneHours * 60);
    for (const auto& record : records) {
        if (!IsInForce(*record, symbolId))
            continue;
        // Sunday may arrive as 7 or as 0.
        int day = record->weekday == 7 ? 0 : record->weekday;
        auto begin = static_cast<std::int16_t>(record->begin + shift);
        auto end = static_cast<std::int16_t>(record->end + shift);
        // Tested before the end, which is then past midnight too. Monday 22:00-23:00 at +8 hours
        // is 1800-1860 and becomes Tuesday 06:00-07:00.
        if (begin > kDayMinutes) {
            begin = static_cast<std::int16_t>(begin - kDayMinutes);
            end = static_cast<std::int16_t>(end - kDayMinutes);
            day = (day + 1) % 7;
        } else if (end > kDayMinutes) {
            // Monday 20:00-23:00 at +2 hours is 1320-1500: Monday gets 22:00-24:00 here, Tuesday
            // 00:00-01:00 below.
            AppendSegment(texts, day, begin, kDayMinutes);
            begin = 0;
            end = static_cast<std::int16_t>(end - kDayMinutes);
            day = (day + 1) % 7;
        } else if (end < 0) {
            begin = static_cast<std::int16_t>(begin + kDayMinutes);
            end = static_cast<std::int16_t>(end + kDayMinutes);
            // Adding 6 modulo 7 steps back one day without going negative: Sunday 0 becomes
            // Saturday 6.
            day = (day + 6) % 7;
        } else if (begin < 0) {
            // Monday 01:00-05:00 at -3 hours is -120 to 120: Monday gets 00:00-02:00 here, Sunday
            // 22:00-24:00 below.
            AppendSegment(texts, day, 0, end);
            begin = static_cast<std::int16_t>(begin + kDayMinutes);
            end = kDayMinutes;
            day = (day + 6) % 7;
        }
        AppendSegment(texts, day, begin, end);
    }
    return texts;
}

} // namespace pxr9::trading
