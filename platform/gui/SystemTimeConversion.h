#pragma once
// SYSTEMTIME, the broken-down time of the date and calendar controls, to Qt's dates and back.

#include "platform/core/WinTypes.h"

#include <QDateTime>

namespace pxr9::gui::detail {

// An invalid date-time for a SYSTEMTIME that names no real day.
[[nodiscard]] QDateTime ToQDateTime(const SYSTEMTIME& time);
[[nodiscard]] SYSTEMTIME ToSystemTime(const QDateTime& time);

} // namespace pxr9::gui::detail
