#pragma once
// The trading sessions of a symbol as the session arithmetic uses them, and the broken-down time
// record of the day helpers.

#include <cstdint>

// One session: begin and end as minute and hour. An end that is not after the begin runs past
// midnight; begin equal to end is a whole day.
struct TradeSession
{
    std::uint8_t beginMinute = 0;
    std::uint8_t beginHour = 0;
    std::uint8_t endMinute = 0;
    std::uint8_t endHour = 0;

    [[nodiscard]] int BeginMinutes() const { return beginHour * 60 + beginMinute; }
    [[nodiscard]] int EndMinutes() const { return endHour * 60 + endMinute; }
    [[nodiscard]] bool IsValid() const
    {
        return beginHour <= 23 && endHour <= 23 && beginMinute <= 59 && endMinute <= 59;
    }
    // True when the session crosses midnight (or is a whole day).
    [[nodiscard]] bool RunsPastMidnight() const
    {
        return endHour < beginHour || (endHour == beginHour && endMinute <= beginMinute);
    }
};
static_assert(sizeof(TradeSession) == 4);

// Filled by the session lookups of the hub; owned by the caller.
struct TradeTimeInfo
{
    static constexpr int kMaxSessions = 3;

    std::int32_t digits = 0;
    std::int32_t sessionCount = 0;
    TradeSession sessions[kMaxSessions] = {};

    // True when the count is within 1..3 and every counted session has valid hours and minutes.
    [[nodiscard]] bool HasValidSessions() const
    {
        if (sessionCount < 1 || sessionCount > kMaxSessions)
            return false;
        for (int i = 0; i < sessionCount; ++i)
            if (!sessions[i].IsValid())
                return false;
        return true;
    }
};

// A broken-down time: month 1-12, day of year 0-365, weekday 0 = Sunday.
struct TimeParts
{
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t dayOfYear = 0;
    std::int32_t weekday = 0;
};
static_assert(sizeof(TimeParts) == 32);
