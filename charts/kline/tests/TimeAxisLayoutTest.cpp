#include "charts/kline/TimeAxisLayout.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/KLinePeriod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pxr9::kline {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t k2024 = 1704067200; // 2024-01-01 00:00 UTC, a Monday

TimeParts PartsOf(std::int64_t t)
{
    TimeParts parts;
    marketdata::BreakDownUtc(t, parts);
    return parts;
}

// Every text is 8 pixels a character wide.
int Width(const CString& text)
{
    return 8 * text.GetLength();
}

struct Axis
{
    std::vector<TimeParts> parts;
    std::vector<int> centres;
};

// Bars at the given times, `slot` pixels apart from x = 10.
Axis Bars(const std::vector<std::int64_t>& times, int slot)
{
    Axis axis;
    for (std::size_t i = 0; i < times.size(); ++i) {
        axis.parts.push_back(PartsOf(times[i]));
        axis.centres.push_back(10 + static_cast<int>(i) * slot);
    }
    return axis;
}

std::string Text(const CString& text)
{
    std::string out;
    for (const wchar_t c : std::wstring(text.GetString())) {
        out += static_cast<char>(c);
    }
    return out;
}

// The marks as "x:tick:label" (label followed by '!' when it is not shown).
std::vector<std::string> Describe(const TimeAxisLayout& layout)
{
    std::vector<std::string> out;
    for (const TimeAxisMark& mark : layout.marks) {
        out.push_back(std::to_string(mark.x) + ":" + std::to_string(mark.tickHeight) + ":" + Text(mark.label) +
                      (mark.label.IsEmpty() || mark.labelShown ? "" : "!"));
    }
    return out;
}

TEST(TimeAxisLayout, OneBarHasOnlyTheFirstLabel)
{
    const Axis axis = Bars({k2024 + 9 * 3600}, 10);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_5MIN, axis.parts, axis.centres, 0, 500, Width);
    EXPECT_EQ(Text(layout.firstLabel), "2024/1/1");
    EXPECT_TRUE(layout.marks.empty());
}

TEST(TimeAxisLayout, FirstLabelFollowsThePeriod)
{
    const struct
    {
        int type;
        const char* label;
    } cases[] = {{KLINE_1MIN, "2024/3/5"}, {KLINE_NHOURS, "2024/3/5"}, {KLINE_DAY, "2024/3"}, {KLINE_NDAYS, "2024/3"},
                 {KLINE_WEEK, "2024/3"},   {KLINE_MONTH, "2024"},      {KLINE_YEAR, "2024"}};
    for (const auto& c : cases) {
        const Axis axis = Bars({k2024 + 64 * kDay}, 10);
        EXPECT_EQ(Text(LayoutTimeAxis(c.type, axis.parts, axis.centres, 0, 500, Width).firstLabel), c.label)
            << "type " << c.type;
    }
}

TEST(TimeAxisLayout, IntradayBarsLabelEachNewDayThatClearsThePreviousLabel)
{
    // Four-hour bars over several days, 20 pixels apart: the first label "2024/1/1" ends at x 64.
    std::vector<std::int64_t> times;
    for (int i = 0; i < 20; ++i) {
        times.push_back(k2024 + i * 4 * 3600);
    }
    const Axis axis = Bars(times, 20);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_4HOUR, axis.parts, axis.centres, 0, 1000, Width);
    // Day 2 starts at bar 6 (x 130), day 3 at bar 12 (x 250), day 4 at bar 18 (x 370).
    EXPECT_EQ(Describe(layout), (std::vector<std::string>{"130:15:1/2", "250:15:1/3", "370:15:1/4"}));
}

TEST(TimeAxisLayout, BoundaryCloserThanThePreviousLabelGetsNeitherTickNorLabel)
{
    // Bars 20 pixels apart, each a new day: "1/2" at x 30 reaches x 54, so the new day at x 50 is
    // skipped altogether and the one at x 70 is labelled. The plot starts at -60 so that the first
    // label ("2024/1/1", 64 px) ends at x 4.
    const Axis axis = Bars({k2024 + 23 * 3600, k2024 + kDay, k2024 + 2 * kDay, k2024 + 3 * kDay}, 20);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_1HOUR, axis.parts, axis.centres, -60, 1000, Width);
    EXPECT_EQ(Describe(layout), (std::vector<std::string>{"30:15:1/2", "70:15:1/4"}));
}

TEST(TimeAxisLayout, LabelPastThePlotEdgeIsLeftOut)
{
    std::vector<std::int64_t> times;
    for (int i = 0; i < 4; ++i) {
        times.push_back(k2024 + i * kDay);
    }
    // Day bars 100 px apart with the plot ending at x 318: "1/3" (x 210, 24 px) fits; "1/4" at x 310 does not.
    const Axis axis = Bars(times, 100);
    const TimeAxisLayout intraday = LayoutTimeAxis(KLINE_4HOUR, axis.parts, axis.centres, 0, 318, Width);
    EXPECT_EQ(Describe(intraday), (std::vector<std::string>{"110:15:1/2", "210:15:1/3", "310:15:1/4!"}));
}

TEST(TimeAxisLayout, DayBarsTickEachNewWeekAndLabelEachNewMonth)
{
    // 2024-12-27 (Friday), 12-30 (Monday), 12-31, 2025-01-02 (Thursday), 01-03, 01-06 (Monday).
    const std::int64_t dec27 = k2024 + 361 * kDay;
    const Axis axis =
        Bars({dec27, dec27 + 3 * kDay, dec27 + 4 * kDay, dec27 + 6 * kDay, dec27 + 7 * kDay, dec27 + 10 * kDay}, 30);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_DAY, axis.parts, axis.centres, 0, 1000, Width);
    // Friday -> Monday at x 40: a new week, but the first label ("2024/12") reaches x 56, so no
    // tick; across New Year inside one week: no week tick but the year/month label; Friday ->
    // Monday again: a week tick.
    EXPECT_EQ(Describe(layout), (std::vector<std::string>{"100:15:2025/1", "160:4:"}));
}

TEST(TimeAxisLayout, WeekBarsLabelEveryChangeOfMonthAndTheYear)
{
    std::vector<std::int64_t> times;
    for (int i = 0; i < 14; ++i) {
        times.push_back(k2024 - 28 * kDay + i * 7 * kDay); // from 2023-12-04, weekly
    }
    const Axis axis = Bars(times, 40);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_WEEK, axis.parts, axis.centres, 0, 1000, Width);
    // 2024-01-01 is bar 4, 2024-02-05 bar 9, 2024-03-04 bar 13.
    EXPECT_EQ(Describe(layout), (std::vector<std::string>{"170:15:2024/1", "370:15:2", "530:15:3"}));
}

TEST(TimeAxisLayout, YearBarsOnlyHaveTheFirstLabel)
{
    const Axis axis = Bars({k2024, k2024 + 366 * kDay, k2024 + 731 * kDay}, 50);
    const TimeAxisLayout layout = LayoutTimeAxis(KLINE_YEAR, axis.parts, axis.centres, 0, 1000, Width);
    EXPECT_EQ(Text(layout.firstLabel), "2024");
    EXPECT_TRUE(layout.marks.empty());
}

TEST(TimeAxisLayout, SameWeekAcrossNewYear)
{
    const std::int64_t dec30 = k2024 + 364 * kDay; // Monday 2024-12-30
    const struct
    {
        const char* name;
        std::int64_t earlier;
        std::int64_t later;
        bool same;
    } cases[] = {
        {"Monday to Thursday across New Year", dec30, dec30 + 3 * kDay, true},
        {"Friday to Monday", dec30 - 3 * kDay, dec30, false},
        {"Monday to next Monday", dec30, dec30 + 7 * kDay, false},
        {"same day", k2024, k2024, true},
        {"a year apart", k2024, k2024 + 366 * kDay, false},
        {"Sunday to Saturday", k2024 + 6 * kDay, k2024 + 12 * kDay, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameWeek(PartsOf(c.earlier), PartsOf(c.later)), c.same) << c.name;
    }
}

TEST(TimeAxisLayout, CrossHairTimeTextFollowsThePeriod)
{
    const TimeParts parts = PartsOf(k2024 + 14 * kDay + 9 * 3600 + 5 * 60); // Monday 2024-01-15 09:05
    const auto weekday = [](int day) {
        CString name;
        name.Format(L"w%d", day);
        return name;
    };
    EXPECT_EQ(Text(CrossHairTimeText(KLINE_5MIN, parts, weekday)), "1/15 09:05");
    EXPECT_EQ(Text(CrossHairTimeText(KLINE_DAY, parts, weekday)), "2024/1/15(w1)");
    EXPECT_EQ(Text(CrossHairTimeText(KLINE_MONTH, parts, weekday)), "2024/1/15(w1)");
    EXPECT_EQ(Text(CrossHairTimeText(KLINE_YEAR, parts, weekday)), "2024");
}

} // namespace
} // namespace pxr9::kline
