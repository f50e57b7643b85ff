/*
 * Small functions without state that turn period codes, price text and times into values for the
 * dialog.
 */
#include "charts/widgets/DrawLinePropertyRules.h"

#include <ctime>

namespace pxr9::widgets {

int KeptSecondsOfDay(int periodCode, int hours, int minutes, int seconds)
{
    switch (periodCode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 16:
    case 35:
    case 36:
        return hours * 3600 + minutes * 60;
    case 17:
    case 37:
    case 38:
        return hours * 3600;
    default:
        return hours * 3600 + minutes * 60 + seconds;
    }
}

bool PeriodHasNoTimeOfDay(int periodCode)
{
    return (periodCode >= 5 && periodCode <= 8) || periodCode == 15;
}

CString CutPriceText(const CString& text)
{
    const int point = text.Find(L'.');
    // 1.123456789 has nine digits after the point and is cut to 1.1234567.
    if (point < 0 || text.GetLength() - point - 1 <= 7)
        return text;
    return text.Left(point + 1 + 7);
}

std::int64_t LocalMidnight(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 lets mktime work out daylight saving for midnight itself; the flag taken from the given
    // time may differ on a changeover day.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

} // namespace pxr9::widgets
