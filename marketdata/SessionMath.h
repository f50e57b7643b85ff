#pragma once
// The minute and day arithmetic of trading sessions.
//
// The forms that take a code id and a time t_info look the sessions up with
// CData::GetTradeTimeInfoAt(code, t_info); a failed lookup, or sessions with an hour above 23 or a
// minute above 59 (as a damaged feed record produces), give the failure value named with the
// operation. The forms that take a TradeTimeInfo expect valid sessions (HasValidSessions).

#include "marketdata/TradeTimeInfo.h"

#include <cstdint>

// Minutes from begin to end plus 1 (a day is added when the end is not after the begin); a
// whole-day session has 1441.
[[nodiscard]] int SessionPoints(const TradeSession& session);
// True when the time of day of t + s_nTimeDiff lies within the session (times before its begin
// count as the next day).
[[nodiscard]] bool IsTimeInSession(std::int64_t t, const TradeSession& session);

// True when the lookup fails or t lies in no session.
[[nodiscard]] bool IsOutOfSession(int codeId, std::int64_t t, std::int64_t tInfo);
// Sum of the sessions' points minus the session count plus 1; 0 when the lookup fails.
[[nodiscard]] int GetDayMinuteCount(int codeId, std::int64_t tInfo);
// 0-based minute of t in the trading day; -1 when the lookup fails or t lies in no session.
[[nodiscard]] int GetMinuteIndex(int codeId, std::int64_t t, std::int64_t tInfo);
// The time of a minute index of the day starting at dayStart; 0 when the lookup fails or the index
// lies beyond the day.
[[nodiscard]] std::int32_t GetTimeOfMinuteIndex(std::int32_t dayStart, int codeId, int index, std::int64_t tInfo);
// The end of the last session that ended at or before t, on t's local date; 0 when the lookup fails
// or t is before the first session's end.
[[nodiscard]] std::int32_t GetLastSessionEnd(int codeId, std::int64_t t, std::int64_t tInfo);
// The end of the trading day starting at dayStart; 0 when the lookup fails.
[[nodiscard]] std::int32_t GetTradeDayEnd(int codeId, std::int32_t dayStart, std::int64_t tInfo);

namespace pxr9::marketdata {

// The same operations over given sessions.
[[nodiscard]] bool IsOutOfSessions(const TradeTimeInfo& info, std::int64_t t);
[[nodiscard]] int DayMinuteCount(const TradeTimeInfo& info);
[[nodiscard]] int MinuteIndexIn(const TradeTimeInfo& info, std::int64_t t);
// uptrendOneDayBack: the client setting "uptrend-1day" (the day start is one day after the base).
[[nodiscard]] std::int32_t TimeOfMinuteIndexIn(const TradeTimeInfo& info, std::int32_t dayStart, int index,
                                               bool uptrendOneDayBack);
[[nodiscard]] std::int32_t LastSessionEndIn(const TradeTimeInfo& info, std::int64_t t);
[[nodiscard]] std::int32_t TradeDayEndIn(const TradeTimeInfo& info, std::int32_t dayStart);

} // namespace pxr9::marketdata
