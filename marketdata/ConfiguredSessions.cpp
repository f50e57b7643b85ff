/*
 * Answers three questions for the quote path from kept values: the US summer range of a year, the
 * configured history time and the configured session of a weekday. Each value is computed or read
 * on first demand and then reused. The summer range has its own mutex and is replaced when a time
 * falls outside its validity, while the configuration values share another mutex and stay until
 * they are explicitly dropped.
 */
#include "marketdata/ConfiguredSessions.h"

#include "foundation/Config.h"
#include "foundation/TradingTimeTable.h"

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace pxr9::marketdata {
namespace {

// Every live quote asks for the season, so the range of the current year is kept. It is valid for
// the UTC year it was computed in, less 14 hours at either end, where no time zone's local year
// differs from the UTC year.
struct KeptRange
{
    std::int64_t validFrom = 0;
    std::int64_t validTo = 0; // exclusive; validFrom == validTo means nothing kept
    SummerRange range;
};

std::mutex g_rangeMutex;
KeptRange g_kept;

constexpr std::int64_t kZoneMargin = 14 * 3600;

std::int64_t UtcYearStart(int year)
{
    // The zeroed month means January, and timegm reads the fields as UTC, so the process's time
    // zone does not shift the result.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mday = 1;
    return static_cast<std::int64_t>(timegm(&tm));
}

TradeSession MakeSession(int beginHour, int beginMinute, int endHour, int endMinute)
{
    TradeSession session;
    session.beginHour = static_cast<std::uint8_t>(beginHour);
    session.beginMinute = static_cast<std::uint8_t>(beginMinute);
    session.endHour = static_cast<std::uint8_t>(endHour);
    session.endMinute = static_cast<std::uint8_t>(endMinute);
    return session;
}

} // namespace

SummerRange UsSummerRangeOf(std::int64_t t)
{
    std::lock_guard lock(g_rangeMutex);
    // Both bounds start at 0, so no time passes this test until a range has been kept.
    if (t >= g_kept.validFrom && t < g_kept.validTo)
        return g_kept.range;

    LONG start = 0;
    LONG end = 0;
    GetUsSummerTimeRange(static_cast<std::time_t>(t), start, end);
    const SummerRange range{start, end};

    const auto time = static_cast<std::time_t>(t);
    std::tm utc{};
    if (gmtime_r(&time, &utc)) {
        const int year = utc.tm_year + 1900;
        // For 2024 the range is kept from 1 January 14:00 to 31 December 10:00 UTC. A time in the
        // margins, such as 1 January 05:00, is computed afresh on each call.
        g_kept.validFrom = UtcYearStart(year) + kZoneMargin;
        g_kept.validTo = UtcYearStart(year + 1) - kZoneMargin;
        g_kept.range = range;
    }
    return range;
}

namespace {

struct KeptConfiguration
{
    std::mutex mutex;
    // Empty means not read yet, which differs from a history time of 0: a configuration without
    // one is still read only once.
    std::optional<std::int64_t> historyTime;
    std::map<std::pair<bool, int>, TradeSession> sessions; // (summer, weekday) -> session
};

KeptConfiguration& Kept()
{
    static KeptConfiguration kept;
    return kept;
}

} // namespace

void ReloadConfiguredSessions()
{
    KeptConfiguration& kept = Kept();
    std::lock_guard lock(kept.mutex);
    kept.historyTime.reset();
    kept.sessions.clear();
}

std::int64_t ConfiguredHistoryTime()
{
    KeptConfiguration& kept = Kept();
    std::lock_guard lock(kept.mutex);
    if (!kept.historyTime)
        kept.historyTime = CConfig::GetInstance()->GetHistoryTime();
    return *kept.historyTime;
}

TradeSession ConfiguredSession(bool summer, int weekday)
{
    KeptConfiguration& kept = Kept();
    // The lock is held across the configuration read, so two threads asking for the same session
    // do not both read it.
    std::lock_guard lock(kept.mutex);
    const auto found = kept.sessions.find({summer, weekday});
    if (found != kept.sessions.end())
        return found->second;
    // The zeros stand as a 00:00 to 00:00 session if the getter writes nothing, and that result is
    // kept too.
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    CConfig* config = CConfig::GetInstance();
    if (summer)
        config->GetSummerTradeTime(CString(), weekday, beginHour, beginMinute, endHour, endMinute);
    else
        config->GetWinterTradeTime(CString(), weekday, beginHour, beginMinute, endHour, endMinute);
    const TradeSession session = MakeSession(beginHour, beginMinute, endHour, endMinute);
    kept.sessions.emplace(std::make_pair(summer, weekday), session);
    return session;
}

} // namespace pxr9::marketdata
