/*
 * Supplies the period arithmetic for reads and requests: lengths in seconds, the base type a
 * period is built from, base bars per bar and rounding of times. MapKLineType has to run first, as
 * the other functions have no case for the fixed 3-minute, 2-hour and 4-hour types.
 */
#include "marketdata/KLinePeriod.h"

std::int64_t GetPeriodSeconds(int type, int n)
{
    switch (type) {
    case KLINE_5MIN:
        return 300;
    case KLINE_15MIN:
        return 900;
    case KLINE_30MIN:
        return 1800;
    case KLINE_1HOUR:
        return 3600;
    case KLINE_DAY:
        return 86400;
    case KLINE_WEEK:
        return 604800;
    // Months and years are nominal, 30 and 365 days, so they suit distances but not calendar
    // boundaries.
    case KLINE_MONTH:
        return 2592000;
    case KLINE_YEAR:
        return 31536000;
    case KLINE_NDAYS:
        return std::int64_t{n} * 86400;
    case KLINE_NMINUTES:
        return std::int64_t{n} * 60;
    case KLINE_NHOURS:
        return std::int64_t{n} * 3600;
    case KLINE_1MIN:
        return 60;
    default:
        return 0;
    }
}

int GetBaseKLineType(int type)
{
    switch (type) {
    case KLINE_15MIN:
    case KLINE_30MIN:
        return KLINE_5MIN;
    case KLINE_WEEK:
    case KLINE_MONTH:
    case KLINE_YEAR:
    case KLINE_NDAYS:
        return KLINE_DAY;
    case KLINE_NMINUTES:
        return KLINE_1MIN;
    case KLINE_NHOURS:
        return KLINE_1HOUR;
    default:
        return type;
    }
}

int GetBaseBarsPerBar(int type, int n)
{
    switch (type) {
    case KLINE_15MIN:
        return 3;
    case KLINE_30MIN:
        return 6;
    case KLINE_WEEK:
        return 5;
    case KLINE_MONTH:
        return 22;
    // Counts trading days rather than calendar days: 12 months of 22.
    case KLINE_YEAR:
        return 264;
    case KLINE_NDAYS:
    case KLINE_NMINUTES:
    case KLINE_NHOURS:
        return n;
    default:
        return 1;
    }
}

namespace {

std::int64_t AlignmentOf(int type, int n)
{
    switch (type) {
    case KLINE_5MIN:
    case KLINE_15MIN:
    case KLINE_30MIN:
    case KLINE_1HOUR:
    case KLINE_NDAYS:
    case KLINE_NMINUTES:
    case KLINE_NHOURS:
        return GetPeriodSeconds(type, n);
    // 0 means no rounding: day, week, month and year times pass through unchanged.
    default:
        return 0;
    }
}

} // namespace

std::uint32_t AlignPeriodStart(int type, std::uint32_t time, int n)
{
    const std::int64_t period = AlignmentOf(type, n);
    if (period <= 0)
        return time;
    // For KLINE_15MIN, 37250 is 350 past a multiple of 900 and becomes 36900.
    return static_cast<std::uint32_t>(time - time % period);
}

std::uint32_t AlignPeriodEnd(int type, std::uint32_t time, int n)
{
    std::int64_t period = 0;
    switch (type) {
    case KLINE_5MIN:
    case KLINE_15MIN:
    case KLINE_30MIN:
    case KLINE_NMINUTES:
    case KLINE_NHOURS:
        period = GetPeriodSeconds(type, n);
        break;
    default:
        break;
    }
    // A time already on a boundary stays; 37250 with KLINE_15MIN moves up to 37800. KLINE_1HOUR
    // and KLINE_NDAYS are not rounded here.
    if (period <= 0 || time % period == 0)
        return time;
    return static_cast<std::uint32_t>((time / period + 1) * period);
}

// Overwrites the caller's n for the fixed types only; for others n is kept.
int MapKLineType(int type, int& n)
{
    switch (type) {
    case KLINE_3MIN:
        n = 3;
        return KLINE_NMINUTES;
    case KLINE_2HOUR:
        n = 2;
        return KLINE_NHOURS;
    case KLINE_4HOUR:
        n = 4;
        return KLINE_NHOURS;
    default:
        return type;
    }
}

bool IsDerivedKLineType(int type)
{
    return GetBaseKLineType(type) != type;
}
