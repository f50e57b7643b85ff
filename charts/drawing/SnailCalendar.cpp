#include "charts/drawing/SnailCalendar.h"

#include "ui/LangPublic.h"

#include <ctime>
#include <string>

namespace pxr9::drawing {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// The column captions: one text id after the other ("Sun", "Moon", "Mer2", "Mer1" in English).
constexpr UINT kFirstColumnText = 96326;

// Days added per row, by column ("Sun", "Moon", "Mer2", "Mer1").
constexpr std::array<std::array<int, kSnailRowCount>, kSnailColumnCount> kDaySteps{{
    {25, 10, 8, 13, 15, 19, 25, 31, 40},
    {29, 12, 10, 15, 17, 23, 29, 37, 47},
    {87, 37, 28, 44, 52, 69, 86, 109, 140},
    {58, 24, 19, 30, 34, 46, 57, 73, 93},
}};

} // namespace

std::array<CString, kSnailColumnCount> SnailColumnNames()
{
    std::array<CString, kSnailColumnCount> names;
    for (std::size_t column = 0; column < names.size(); ++column)
        names[column] = LoadLangText(kFirstColumnText + static_cast<UINT>(column));
    return names;
}

SnailDates SnailCalendarDates(std::int64_t baseTime)
{
    SnailDates dates{};
    for (int column = 0; column < kSnailColumnCount; ++column) {
        std::int64_t date = baseTime;
        for (int row = 0; row < kSnailRowCount; ++row) {
            date += kDaySteps[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] * kSecondsPerDay;
            dates[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = date;
        }
    }
    return dates;
}

CString FormatSnailDate(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return CString(L"--------");
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%d", &local);
    const std::string full(text);
    // The last eight characters: the year's last two digits, month and day.
    return CString(full.size() > 8 ? full.substr(full.size() - 8).c_str() : full.c_str());
}

} // namespace pxr9::drawing
