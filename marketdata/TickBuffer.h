#pragma once
// TickBuffer: a tick list's or tick chart's window of ticks, filled by CDetailData::GetOneDetail.
// The store grows the array (never shrinks it); the window owns it. In the copied ticks the last
// field holds the tick's index.

#include "outside/barfetch/KDataRecords.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

struct TickBuffer
{
    std::vector<TickItem> ticks; // capacity = ticks.size()
    std::int32_t nStart = 0;     // index of the first returned tick
    std::int32_t nFirstFilled = 0;
    std::int32_t nReturned = 0;
    std::int32_t nCopied = 0;
    std::int32_t nHighestIndex = 0; // the code's highest stored tick index
    CString strDisplayName;
    CString strCode;
    std::uint8_t nCategoryLow = 0;
    std::uint8_t nCategoryMiddle = 0;
    std::uint8_t nCategoryHigh = 0;
    std::uint8_t nCategoryZero = 0;
    // Set by the tick lists when the record before nStart belongs to the run: the oldest shown
    // tick is compared with it.
    std::int32_t bEarlierTick = 0;
};
