#pragma once
// One K-line bar (candlestick): the record that the K-line store, the charts, the formula engine and
// the local K-line files share. 36 bytes, little-endian, no padding. It lives with the formula
// engine, the lowest library that works on bars.

#include <cstdint>

struct KLineBar
{
    std::int32_t time; // UTC seconds; intraday bars carry the end of their period
    float open;
    float high;
    float low;
    float close;
    float volume;
    float amount;
    std::int32_t tag;      // feed volume as an integer, or the data season of a live bar
    std::int32_t liveMark; // 1 when live quotes opened or changed the bar, or synthesis built it
};
static_assert(sizeof(KLineBar) == 36);
