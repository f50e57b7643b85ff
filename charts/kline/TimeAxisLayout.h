#pragma once
// Where the time axis under the main pane puts its ticks and date labels, worked out from the
// shown bars' times alone so that it can be checked without a screen. Labels never collide: a
// boundary left of the end of the previous label is skipped, and a label that would pass the
// plot's right edge is left out while still keeping the next one clear of its width.
//
// The period decides the boundaries: intraday periods label each new day, day periods each new
// month (with a short tick at each new week), week periods each new month, month periods each new
// year; year periods only have the first label at the left edge.

#include "marketdata/TradeTimeInfo.h"
#include "platform/core/CString.h"

#include <functional>
#include <vector>

namespace pxr9::kline {

inline constexpr int kShortTick = 4;
inline constexpr int kFullTick = 15;

struct TimeAxisMark
{
    int x = 0;
    int tickHeight = 0;      // 0, kShortTick or kFullTick
    CString label;           // empty for a week tick
    bool labelShown = false; // the label fits: it is drawn, with its vertical grid line
};

struct TimeAxisLayout
{
    CString firstLabel; // at the plot's left edge; empty for periods without one
    std::vector<TimeAxisMark> marks;
};

// True for the minute and hour periods (35, 36, 1, 2, 3, 4, 16, 37, 38, 17).
[[nodiscard]] bool IsIntradayPeriod(int kLineType);

// Two dates within one calendar week (Sunday starts it); `earlier` comes first.
[[nodiscard]] bool IsSameWeek(const TimeParts& earlier, const TimeParts& later);

// The marks of the shown bars: `parts` and `centres` hold one entry per shown bar, in order;
// `measure` gives a text's width in the axis font.
[[nodiscard]] TimeAxisLayout LayoutTimeAxis(int kLineType, const std::vector<TimeParts>& parts,
                                            const std::vector<int>& centres, int plotLeft, int plotRight,
                                            const std::function<int(const CString&)>& measure);

// The cross-hair's time label of a bar: month/day hour:minute for intraday periods,
// year/month/day(weekday) for day, N-day, week and month periods, the year for year periods.
// `weekdayName` gives the name of weekday 0 (Sunday) .. 6.
[[nodiscard]] CString CrossHairTimeText(int kLineType, const TimeParts& parts,
                                        const std::function<CString(int)>& weekdayName);

} // namespace pxr9::kline
