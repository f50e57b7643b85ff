/*
 * Copies the fields between SYSTEMTIME and QDateTime without any time zone conversion.
 */
#include "platform/gui/SystemTimeConversion.h"

namespace pxr9::gui::detail {

QDateTime ToQDateTime(const SYSTEMTIME& time)
{
    const QDate date(time.wYear, time.wMonth, time.wDay);
    const QTime clock(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    // QDateTime turns an invalid time on a valid date into midnight, so hour 25 would pass as
    // 00:00 without the clock check.
    if (!date.isValid() || !clock.isValid()) {
        return {};
    }
    return QDateTime(date, clock);
}

SYSTEMTIME ToSystemTime(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Qt numbers Sunday 7, SYSTEMTIME 0; the remainder maps 7 to 0 and leaves Monday to Saturday
    // at 1 to 6.
    return SYSTEMTIME{static_cast<WORD>(date.year()),          static_cast<WORD>(date.month()),
                      static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                      static_cast<WORD>(clock.hour()),         static_cast<WORD>(clock.minute()),
                      static_cast<WORD>(clock.second()),       static_cast<WORD>(clock.msec())};
}

} // namespace pxr9::gui::detail
