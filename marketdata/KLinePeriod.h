#pragma once
// K-line periods (KLineType) and the period arithmetic of the K-line store and the charts.
// Base periods (35 one minute, 1 five minutes, 4 one hour, 5 day) come from the feed; the others
// are built from them: 2, 3 from 1; 6, 7, 8, 15 from 5; 16 from 35; 17 from 4. 36, 37 and 38 are
// stored as 16 with N = 3, 17 with N = 2 and 17 with N = 4.

#include <cstdint>

enum KLineType : int
{
    KLINE_1MIN = 35,
    KLINE_3MIN = 36,
    KLINE_5MIN = 1,
    KLINE_15MIN = 2,
    KLINE_30MIN = 3,
    KLINE_1HOUR = 4,
    KLINE_2HOUR = 37,
    KLINE_4HOUR = 38,
    KLINE_DAY = 5,
    KLINE_WEEK = 6,
    KLINE_MONTH = 7,
    KLINE_YEAR = 8,
    KLINE_NDAYS = 15,
    KLINE_NMINUTES = 16,
    KLINE_NHOURS = 17,
};

[[nodiscard]] std::int64_t GetPeriodSeconds(int type, int n);
[[nodiscard]] int GetBaseKLineType(int type);
[[nodiscard]] int GetBaseBarsPerBar(int type, int n);
// The start of the period holding `time` for the intraday types; other types keep the time.
[[nodiscard]] std::uint32_t AlignPeriodStart(int type, std::uint32_t time, int n);
// The end of the period holding `time` (an aligned time stays) for 1, 2, 3, 16, 17; others keep it.
[[nodiscard]] std::uint32_t AlignPeriodEnd(int type, std::uint32_t time, int n);
// 36 -> 16 (N 3), 37 -> 17 (N 2), 38 -> 17 (N 4); other types unchanged (N untouched).
[[nodiscard]] int MapKLineType(int type, int& n);
[[nodiscard]] bool IsDerivedKLineType(int type);
// The series key: N << 16 | type.
[[nodiscard]] inline std::uint32_t SeriesKey(int type, int n)
{
    return static_cast<std::uint32_t>(n) << 16 | static_cast<std::uint32_t>(type & 0xFFFF);
}
