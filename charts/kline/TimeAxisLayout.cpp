/*
 * Turns the shown bars' dates into axis ticks and labels. LayoutTimeAxis compares each bar with
 * the one before it, and where the period's boundary falls between them, hands the bar's x to a
 * MarkPlacer, which decides whether there is room. The bars must therefore come in time order with
 * their centres rising from left to right. CrossHairTimeText stands apart and formats a single
 * bar.
 */
#include "charts/kline/TimeAxisLayout.h"

#include "marketdata/KLinePeriod.h"

namespace pxr9::kline {

namespace {

bool SameDay(const TimeParts& a, const TimeParts& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

CString Format(const wchar_t* pattern, int a)
{
    CString text;
    text.Format(pattern, a);
    return text;
}

CString Format(const wchar_t* pattern, int a, int b)
{
    CString text;
    text.Format(pattern, a, b);
    return text;
}

CString Format(const wchar_t* pattern, int a, int b, int c)
{
    CString text;
    text.Format(pattern, a, b, c);
    return text;
}

// Walks the boundaries left to right and keeps the next free x.
class MarkPlacer final
{
public:
    MarkPlacer(int nextFree, int plotRight, const std::function<int(const CString&)>& measure,
               std::vector<TimeAxisMark>& marks)
        : m_nextFree(nextFree), m_plotRight(plotRight), m_measure(measure), m_marks(marks)
    {
    }

    // Takes no room: the next free x stays put, so a month label at the same bar can still be
    // placed.
    void WeekTick(int x)
    {
        if (x >= m_nextFree) {
            m_marks.push_back(TimeAxisMark{x, kShortTick, CString(), false});
        }
    }

    // With next free x 100 and right edge 140, a label 30 wide at x 120 would end at 150. Its full
    // tick is kept, its label is marked as not shown, and the next free x still becomes 150.
    void Boundary(int x, const CString& label)
    {
        if (x < m_nextFree) {
            return;
        }
        const int width = m_measure(label);
        m_marks.push_back(TimeAxisMark{x, kFullTick, label, x + width <= m_plotRight});
        m_nextFree = x + width;
    }

private:
    int m_nextFree;
    int m_plotRight;
    // Held by reference, as are the marks, so both must outlive the placer; in LayoutTimeAxis they
    // do.
    const std::function<int(const CString&)>& m_measure;
    std::vector<TimeAxisMark>& m_marks;
};

} // namespace

bool IsIntradayPeriod(int kLineType)
{
    switch (kLineType) {
    case KLINE_1MIN:
    case KLINE_3MIN:
    case KLINE_5MIN:
    case KLINE_15MIN:
    case KLINE_30MIN:
    case KLINE_1HOUR:
    case KLINE_NMINUTES:
    case KLINE_2HOUR:
    case KLINE_4HOUR:
    case KLINE_NHOURS:
        return true;
    default:
        return false;
    }
}

// Six days apart at most is not enough on its own: from Friday (5) to the next Monday (1) is 3
// days, but the weekday has dropped, so a new week has begun. Monday to Monday is 7 days and fails
// the first test.
bool IsSameWeek(const TimeParts& earlier, const TimeParts& later)
{
    if (earlier.year == later.year) {
        return later.dayOfYear - earlier.dayOfYear <= 6 && later.weekday >= earlier.weekday;
    }
    if (later.year == earlier.year + 1 && earlier.month == 12 && later.month == 1) {
        // December has 31 days, so 30 December to 2 January is 2 + 31 - 30 = 3 days. This replaces
        // the day-of-year difference, which cannot be used across New Year.
        return later.day + 31 - earlier.day <= 6 && later.weekday >= earlier.weekday;
    }
    return false;
}

TimeAxisLayout LayoutTimeAxis(int kLineType, const std::vector<TimeParts>& parts, const std::vector<int>& centres,
                              int plotLeft, int plotRight, const std::function<int(const CString&)>& measure)
{
    TimeAxisLayout layout;
    // Each bar needs both its date and its centre; lists of unequal length give an empty layout
    // rather than a read past the end.
    if (parts.empty() || parts.size() != centres.size()) {
        return layout;
    }
    const TimeParts& first = parts.front();
    if (IsIntradayPeriod(kLineType)) {
        layout.firstLabel = Format(L"%d/%d/%d", first.year, first.month, first.day);
    } else if (kLineType == KLINE_DAY || kLineType == KLINE_NDAYS || kLineType == KLINE_WEEK) {
        layout.firstLabel = Format(L"%d/%d", first.year, first.month);
    } else if (kLineType == KLINE_MONTH || kLineType == KLINE_YEAR) {
        layout.firstLabel = Format(L"%d", first.year);
    }
    // The first label reserves its width: with the plot's left edge at 10 and a label 40 wide,
    // nothing is placed left of 50. A period without a first label starts at the edge itself.
    MarkPlacer placer(plotLeft + (layout.firstLabel.IsEmpty() ? 0 : measure(layout.firstLabel)), plotRight, measure,
                      layout.marks);
    // Starts at the second bar, since the first has no predecessor and is covered by the first
    // label.
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const TimeParts& previous = parts[k - 1];
        const TimeParts& current = parts[k];
        const int x = centres[k];
        const bool sameYear = previous.year == current.year;
        if (IsIntradayPeriod(kLineType)) {
            if (!SameDay(previous, current)) {
                // The year is written only where it changes, as in 2024/1/2 after a bar of 2023;
                // within a year 3/15 is enough.
                placer.Boundary(x, sameYear ? Format(L"%d/%d", current.month, current.day)
                                            : Format(L"%d/%d/%d", current.year, current.month, current.day));
            }
        } else if (kLineType == KLINE_DAY || kLineType == KLINE_NDAYS) {
            // Runs before the month check, so a bar that starts both a week and a month can get a
            // short tick and a full one at the same x.
            if (!IsSameWeek(previous, current)) {
                placer.WeekTick(x);
            }
            if (!sameYear || previous.month != current.month) {
                placer.Boundary(x, sameYear ? Format(L"%d", current.month)
                                            : Format(L"%d/%d", current.year, current.month));
            }
        } else if (kLineType == KLINE_WEEK) {
            // Compares the month's place within its quarter. January to February is 0 against 1
            // and makes a boundary; within a year, months exactly three apart, such as January and
            // April, are both 0 and make none.
            if (!sameYear || (previous.month - 1) % 3 != (current.month - 1) % 3) {
                placer.Boundary(x, sameYear ? Format(L"%d", current.month)
                                            : Format(L"%d/%d", current.year, current.month));
            }
        } else if (kLineType == KLINE_MONTH) {
            if (!sameYear) {
                placer.Boundary(x, Format(L"%d", current.year));
            }
        }
    }
    return layout;
}

// A period outside these groups gives an empty text.
CString CrossHairTimeText(int kLineType, const TimeParts& parts, const std::function<CString(int)>& weekdayName)
{
    CString text;
    if (IsIntradayPeriod(kLineType)) {
        text.Format(L"%d/%d %02d:%02d", parts.month, parts.day, parts.hour, parts.minute);
    } else if (kLineType == KLINE_DAY || kLineType == KLINE_NDAYS || kLineType == KLINE_WEEK ||
               kLineType == KLINE_MONTH) {
        // The temporary name lives until the end of this statement, so its character pointer stays
        // valid while the text is formatted.
        text.Format(L"%d/%d/%d(%s)", parts.year, parts.month, parts.day, weekdayName(parts.weekday).GetString());
    } else if (kLineType == KLINE_YEAR) {
        text.Format(L"%d", parts.year);
    }
    return text;
}

} // namespace pxr9::kline
