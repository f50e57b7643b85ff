#pragma once
// TickTimeLabels: where the tick chart's time band puts its labels. A label is due at the first
// tick and at every tick whose minute (with year, month, day and hour) differs from the tick
// before; the first label placed carries the date ("12/16-09:31"), the others the time ("09:32").
// A due tick gets a label only where the label would start a gap's width past the end of the one
// before, so two labels never touch. Pure arithmetic: the chart measures and paints the texts.

#include "marketdata/TradeTimeInfo.h"
#include "platform/core/CString.h"

#include <functional>
#include <span>
#include <vector>

namespace pxr9::intraday {

inline constexpr int kTickTimeLabelGap = 6; // blank pixels between one label's end and the next

struct TickTimeLabel
{
    int tick = 0; // index of the tick it names
    int x = 0;    // left edge of the text
    int width = 0;
    CString text;
};

// `xs[i]` and `times[i]`: the x and the display-zone time of tick i, in order; `measure` gives a
// text's width in pixels. Every placed label is returned, also one that runs past the plot (the
// chart leaves those out but keeps their room, so the next label does not move in under them).
[[nodiscard]] std::vector<TickTimeLabel> PlaceTickTimeLabels(std::span<const int> xs, std::span<const TimeParts> times,
                                                             const std::function<int(const CString&)>& measure);

} // namespace pxr9::intraday
