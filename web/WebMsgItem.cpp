/*
 * Converts a message's time stamp to display text, giving an empty string for times it cannot
 * show.
 */
#include "web/WebMsgItem.h"

#include <ctime>

namespace pxr9::web {

std::string FormatMsgTime(std::int64_t time, MsgTimeUnit unit, std::int64_t offsetSeconds)
{
    constexpr std::int64_t kLastTime = 32535244799;
    const std::int64_t seconds = unit == MsgTimeUnit::Milliseconds ? time / 1000 : time;
    if (seconds > kLastTime)
        return {};
    std::int64_t shiftedSeconds = 0;
    // The shift is added here and split as UTC below, so the machine's own zone plays no part:
    // time 0 with offset 28800 gives 1970-01-01 08:00:00, with -3600 an empty text.
    if (__builtin_add_overflow(seconds, offsetSeconds, &shiftedSeconds) || shiftedSeconds < 0)
        return {};
    const auto shifted = static_cast<std::time_t>(shiftedSeconds);
    std::tm parts{};
    if (!gmtime_r(&shifted, &parts))
        return {};
    char text[128];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace pxr9::web
