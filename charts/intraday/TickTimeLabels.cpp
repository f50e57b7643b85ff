/*
 * Walks the ticks once from left to right, comparing each one's minute with the tick before and
 * tracking the first free x, so the measured width of a placed label decides which later minutes
 * still find room.
 */
#include "charts/intraday/TickTimeLabels.h"

#include <cassert>
#include <tuple>

namespace pxr9::intraday {
namespace {

bool SameMinute(const TimeParts& a, const TimeParts& b)
{
    return std::tie(a.year, a.month, a.day, a.hour, a.minute) == std::tie(b.year, b.month, b.day, b.hour, b.minute);
}

CString LabelText(const TimeParts& parts, bool first)
{
    CString text;
    if (first)
        text.Format(L"%d/%d-%02d:%02d", parts.month, parts.day, parts.hour, parts.minute);
    else
        text.Format(L"%02d:%02d", parts.hour, parts.minute);
    return text;
}

} // namespace

std::vector<TickTimeLabel> PlaceTickTimeLabels(std::span<const int> xs, std::span<const TimeParts> times,
                                               const std::function<int(const CString&)>& measure)
{
    assert(xs.size() == times.size());
    std::vector<TickTimeLabel> labels;
    if (xs.empty())
        return labels;
    int nextFree = xs.front();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool due = i == 0 || !SameMinute(times[i], times[i - 1]);
        if (!due || xs[i] < nextFree)
            continue;
        TickTimeLabel label{static_cast<int>(i), xs[i], 0, LabelText(times[i], labels.empty())};
        label.width = measure(label.text);
        // With x 10, width 40 and the gap of 6, the next label may start at 56. A minute that
        // begins at x 50 stays unlabelled, because its later ticks are not due.
        nextFree = label.x + label.width + kTickTimeLabelGap;
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace pxr9::intraday
