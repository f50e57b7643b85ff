#pragma once
// The quote the trading session hands to the trade windows when a product's price changes.

#include "platform/core/CString.h"

#include <cstdint>

struct QuoteRecord
{
    double buy = 0;
    double sell = 0;
    double last = 0;
    double high = 0;
    double low = 0;
    std::int64_t time = 0; // quote time, UTC seconds
    std::int32_t codeId = 0;
    CString symbolName; // the trade symbol's name
};
