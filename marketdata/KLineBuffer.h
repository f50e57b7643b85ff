#pragma once
// KLineBuffer: a chart's window of bars, filled by CKLineData::GetOneKLine. The store sizes the
// array (stored bars + 1000 slots, so indicators get up to 1000 bars before the first shown one);
// the chart owns it and reuses it while it is large enough.

#include "formula/KLineBar.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

struct KLineBuffer
{
    std::vector<KLineBar> bars; // nCapacity + 1 bars once sized
    std::int32_t nCapacity = 0;
    std::int32_t nFirstTime = 0; // time of the first returned bar
    std::int32_t nReturned = 0;
    std::int32_t nCopied = 0;
    std::int32_t nStart = 0; // index of the first returned bar
    std::int32_t nFirstFilled = 0;
    std::uint8_t bHasNewest = 0; // the returned bars end with the newest stored bar
    float fHighest = 0;
    float fLowest = 0;
    float fHighestVolume = 0;
    float fHighestAmount = 0;
    CString strDisplayName;
    CString strCode;
    std::uint8_t nCategoryLow = 0;
    std::uint8_t nCategoryMiddle = 0;
    std::uint8_t nCategoryHigh = 0;
    std::uint8_t nCategoryZero = 0;
};

// The lParam record of DN_KLINE_LOADING (owned by the message; the receiver takes it).
struct KLineLoadingInfo
{
    std::int32_t nCodeId = 0;
    std::uint32_t nPosition = 0;
    std::int32_t nDirection = 0; // +1 forward (count > 0), -1 backward
};
