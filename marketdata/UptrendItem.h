#pragma once
// The minute records of the intraday line: one stored trading day of the minute store, and the
// intraday chart's output of up to ten days.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

// One minute (20 bytes): the end of the minute, price, average price, volume and a tag (the volume
// as an integer when delivered, the data season when live quotes made it, the padding tag of its
// day when padded).
struct UptrendItem
{
    std::int32_t nTime;
    float fPrice;
    float fAveragePrice;
    float fVolume;
    std::int32_t nTag;
};
static_assert(sizeof(UptrendItem) == 20);

// One trading day of the store. Records not yet written are 0xFF bytes.
struct MinuteBuffer
{
    static constexpr int kCapacity = 1540;

    MinuteBuffer();

    std::vector<UptrendItem> records; // kCapacity records
    float fReferenceClose = 0;
    float fHighest = 0;
    float fLowest = 0;
    float fHighestVolume = 0;
    std::int32_t nCount = 0;
    std::int32_t nDay = 0;
    std::int32_t aCarried[3] = {0, 0, 0};
};

// One day of the intraday chart's output.
struct ChartMinuteBuffer
{
    std::vector<UptrendItem> records;
    float fReferenceClose = 0;
    float fHighest = 0;
    float fLowest = 0;
    float fHighestVolume = 0;
    std::int32_t nCount = 0;
    std::int32_t nDay = 0;
    std::int32_t aCarried[3] = {0, 0, 0};
    CString strCode;
    CString strDisplayName;
    std::uint8_t nCategoryLow = 0;
    std::uint8_t nCategoryMiddle = 0;
    std::uint8_t nCategoryHigh = 0;
    std::uint8_t nCategoryZero = 0;
};

// The intraday chart's days, filled by CUptrendData::GetUptrend.
struct ChartMinuteDays
{
    static constexpr int kMaxDays = 10;

    std::array<ChartMinuteBuffer, kMaxDays> days;
    std::int32_t nDays = 0;
    float fReferenceClose = 0; // of the first (backward) or last (forward) day
    float fHighest = 0;
    float fLowest = 0;
    float fHighestVolume = 0;
};
