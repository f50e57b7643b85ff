/*
 * Converts clock times to minute indexes of a trading day and back, and finds session and day
 * ends. The functions taking a code id fetch its sessions through LookUp, then pass them to the
 * counterpart that works on a TradeTimeInfo. A session's first minute shares its index with the
 * previous session's end, so counting, indexing and the way back must use matching offsets.
 */
#include "marketdata/SessionMath.h"

#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"

#include <optional>

namespace {

constexpr int kDaySeconds = 86400;

// Seconds of the day of t + s_nTimeDiff (UTC), optionally without the seconds of the minute.
int SecondOfDay(std::int64_t t, bool withSeconds)
{
    // A time that cannot be broken down yields 0, the same value as midnight.
    TimeParts parts;
    if (!pxr9::marketdata::BreakDownUtc(t + s_nTimeDiff, parts))
        return 0;
    return parts.hour * 3600 + parts.minute * 60 + (withSeconds ? parts.second : 0);
}

std::optional<TradeTimeInfo> LookUp(int codeId, std::int64_t tInfo)
{
    TradeTimeInfo info;
    CData::GetInstance()->GetSessionsAt(codeId, info, tInfo);
    if (!info.HasValidSessions())
        return std::nullopt;
    return info;
}

} // namespace

int SessionPoints(const TradeSession& session)
{
    int minutes = session.EndMinutes() - session.BeginMinutes();
    if (minutes <= 0)
        minutes += 1440;
    return minutes + 1;
}

// Seconds are dropped, so 11:30:59 is still inside a session ending at 11:30. From 21:00 to 02:30,
// 01:00 becomes 3600 + 86400 = 90000, below the shifted end 9000 + 86400 = 95400.
bool IsTimeInSession(std::int64_t t, const TradeSession& session)
{
    int time = SecondOfDay(t, false);
    const int begin = session.BeginMinutes() * 60;
    int end = session.EndMinutes() * 60;
    if (time < begin)
        time += kDaySeconds;
    if (session.RunsPastMidnight())
        end += kDaySeconds;
    return begin <= time && time <= end;
}

namespace pxr9::marketdata {

bool IsOutOfSessions(const TradeTimeInfo& info, std::int64_t t)
{
    for (int i = 0; i < info.sessionCount; ++i)
        if (IsTimeInSession(t, info.sessions[i]))
            return false;
    return true;
}

int DayMinuteCount(const TradeTimeInfo& info)
{
    int points = 0;
    for (int i = 0; i < info.sessionCount; ++i)
        points += SessionPoints(info.sessions[i]);
    // A start shared with the previous end counts once: 09:30 to 11:30 and 13:00 to 15:00 give 242
    // - 2 + 1 = 241.
    return points - info.sessionCount + 1;
}

int MinuteIndexIn(const TradeTimeInfo& info, std::int64_t t)
{
    const int time = SecondOfDay(t, true);
    for (int e = 0; e < info.sessionCount; ++e) {
        const TradeSession& session = info.sessions[e];
        if (!IsTimeInSession(t, session))
            continue;
        int offset = time - session.BeginMinutes() * 60;
        // With a begin of 21:00, 01:00 gives 3600 - 75600 = -72000; the added day makes it 14400,
        // minute 240.
        if (offset < 0)
            offset += kDaySeconds;
        if (e == 0) {
            const bool wholeDay = session.BeginMinutes() == session.EndMinutes();
            // The exact first second of a whole-day session counts as its end, index 1440; one
            // second later the index is 0.
            if (wholeDay && time == session.BeginMinutes() * 60)
                return 1440;
            return offset / 60;
        }
        // After a first session of 121 points, 13:00 gets 0 + 121 - 1 = 120, the same index as
        // 11:30.
        if (e == 1)
            return offset / 60 + SessionPoints(info.sessions[0]) - 1;
        return offset / 60 + SessionPoints(info.sessions[0]) + SessionPoints(info.sessions[1]) - 2;
    }
    return -1;
}

std::int32_t TimeOfMinuteIndexIn(const TradeTimeInfo& info, std::int32_t dayStart, int index, bool uptrendOneDayBack)
{
    const std::int32_t base = uptrendOneDayBack ? dayStart - kDaySeconds : dayStart;
    int running = 0;
    for (int k = 0; k < info.sessionCount; ++k) {
        running += SessionPoints(info.sessions[k]);
        // The first session whose running sum exceeds the index wins, so a shared index gives the
        // earlier session's end: 120 is 11:30, and 121 is 121 + 780 - 121 + 1 = 781, or 13:01.
        if (running <= index)
            continue;
        int minutes = index + info.sessions[k].BeginMinutes();
        if (k == 1)
            minutes += -SessionPoints(info.sessions[0]) + 1;
        else if (k >= 2)
            minutes += -SessionPoints(info.sessions[0]) - SessionPoints(info.sessions[1]) + 2;
        return base + minutes * 60;
    }
    return 0;
}

std::int32_t LastSessionEndIn(const TradeTimeInfo& info, std::int64_t t)
{
    const int time = SecondOfDay(t, true);
    int ended = info.sessionCount; // sessions before this index ended at or before t
    for (int i = 0; i < info.sessionCount; ++i) {
        // At 12:00, with ends at 11:30 and 15:00, the scan stops at index 1 and the result is
        // 11:30.
        if (info.sessions[i].EndMinutes() * 60 > time) {
            ended = i;
            break;
        }
    }
    if (ended == 0)
        return 0;
    return LocalDayStart(t) + info.sessions[ended - 1].EndMinutes() * 60;
}

std::int32_t TradeDayEndIn(const TradeTimeInfo& info, std::int32_t dayStart)
{
    const TradeSession& last = info.sessions[info.sessionCount - 1];
    // Only a last session begun before noon moves the end to the next date; one from 21:00 to
    // 02:30 ends at 02:30 on dayStart's own date.
    if (last.beginHour < 12 && last.RunsPastMidnight())
        dayStart += kDaySeconds;
    return dayStart + last.endMinute * 60 + last.endHour * 3600;
}

} // namespace pxr9::marketdata

using namespace pxr9::marketdata;

bool IsOutOfSession(int codeId, std::int64_t t, std::int64_t tInfo)
{
    // tInfo chooses which sessions apply, while t is the moment tested against them.
    const auto info = LookUp(codeId, tInfo);
    return !info || IsOutOfSessions(*info, t);
}

int GetDayMinuteCount(int codeId, std::int64_t tInfo)
{
    const auto info = LookUp(codeId, tInfo);
    return info ? DayMinuteCount(*info) : 0;
}

int GetMinuteIndex(int codeId, std::int64_t t, std::int64_t tInfo)
{
    const auto info = LookUp(codeId, tInfo);
    return info ? MinuteIndexIn(*info, t) : -1;
}

std::int32_t GetTimeOfMinuteIndex(std::int32_t dayStart, int codeId, int index, std::int64_t tInfo)
{
    const auto info = LookUp(codeId, tInfo);
    return info ? TimeOfMinuteIndexIn(*info, dayStart, index, ClientSettings::UptrendOneDayBack()) : 0;
}

std::int32_t GetLastSessionEnd(int codeId, std::int64_t t, std::int64_t tInfo)
{
    const auto info = LookUp(codeId, tInfo);
    return info ? LastSessionEndIn(*info, t) : 0;
}

std::int32_t GetTradeDayEnd(int codeId, std::int32_t dayStart, std::int64_t tInfo)
{
    const auto info = LookUp(codeId, tInfo);
    return info ? TradeDayEndIn(*info, dayStart) : 0;
}
