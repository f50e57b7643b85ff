#pragma once
// Whether a trade symbol may trade now by the trade server's weekly trade times, and whether a
// symbol is on a trade-server holiday. The schedules are records of the trade store, which is built
// above market data: it installs an ITradeSchedules that copies them out (SetTradeSchedules) and
// removes it when it goes; until then there are no schedules and both questions answer false.
//
// The trade server keeps its schedules in UTC: a trade time is a weekday with a begin and end
// minute of that UTC day, a holiday a range of UTC seconds. No summer-time shift is applied here;
// the server sends new records when its hours move. Both checks read the trade-server clock and
// answer false before its first time. UI thread.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

namespace pxr9::marketdata {

// One weekly trade time of a trade symbol.
struct TradeTimeEntry
{
    std::uint32_t symbolId = 0;
    int weekday = 0;      // 0 Sunday .. 6 Saturday; 7 counts as Sunday
    int beginMinute = 0;  // minute of the UTC day
    int endMinute = 0;    // inclusive; past 1440 the time runs on into the next day
    bool inForce = false; // not deleted or suspended on the server
    bool enabled = false;
};

// One holiday of the trade server.
struct HolidayEntry
{
    std::int64_t fromTime = 0; // UTC seconds, inclusive
    std::int64_t toTime = 0;   // UTC seconds, inclusive
    bool enabled = false;
    CString symbols; // the names of the symbols it closes
};

class ITradeSchedules
{
public:
    virtual ~ITradeSchedules() = default;
    [[nodiscard]] virtual std::vector<TradeTimeEntry> GetTradeTimes() const = 0;
    [[nodiscard]] virtual std::vector<HolidayEntry> GetHolidays() const = 0;
};

// Installs `schedules` (not owned; nullptr removes them). The caller keeps it alive until it
// installs another one.
void SetTradeSchedules(const ITradeSchedules* schedules);

// True when an enabled trade time in force of the symbol holds the trade server's current UTC
// weekday and minute.
[[nodiscard]] bool IsInTradeTime(std::uint32_t symbolId);
// True when an enabled holiday holds the trade server's current time and lists the symbol name.
[[nodiscard]] bool IsHoliday(const CString& symbolName);

} // namespace pxr9::marketdata
