#pragma once
// The sessions of the configuration's trading-time file, for codes the feed gave no session record,
// and the US summer-time range the season choice depends on.

#include "marketdata/TradeTimeInfo.h"

#include <cstdint>

namespace pxr9::marketdata {

struct SummerRange
{
    std::int64_t start = 0; // local midnight of the second Sunday of March
    std::int64_t end = 0;   // local midnight of the first Sunday of November
};

// The US summer-time range of the year of t.
[[nodiscard]] SummerRange UsSummerRangeOf(std::int64_t t);
// The configuration's history time and sessions are read once and kept (the feed's threads ask for
// them with every quote, and the configuration belongs to the UI thread); this drops the kept ones so
// the next lookups read the configuration again. The hub calls it whenever it is initialised.
void ReloadConfiguredSessions();
// The configuration's history time; 0 when none.
[[nodiscard]] std::int64_t ConfiguredHistoryTime();
// The configured session of the default group for a weekday, of the summer or the winter list.
[[nodiscard]] TradeSession ConfiguredSession(bool summer, int weekday);

} // namespace pxr9::marketdata
