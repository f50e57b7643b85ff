#pragma once
// IndicatorObject: the output of one indicator computation as the charts draw it: up to 64 lines,
// each a value series with its valid range, name, three style words and value range, plus the
// range over all lines. Built by a chart window and filled by CKLineData::CalcFormula; the value
// arrays stay with the object and are reused by the next computation when large enough.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

struct IndicatorLine
{
    std::vector<double> values; // allocated length = values.size()
    std::int32_t firstIndex = 0;
    std::int32_t lastIndex = 0;
    std::int32_t kind = 0;      // what the series holds (plain numbers, drawing results...)
    CString name;
    std::int32_t styles[3] = {0, 0, 0};
    double minimum = 0;
    double maximum = 0;
};

struct IndicatorObject
{
    static constexpr int kMaxLines = 64;

    std::int32_t rangeFlag = 0; // 1 when any line has values
    double minimum = 0;
    double maximum = 0;
    std::int32_t usedLines = 0;
    std::array<IndicatorLine, kMaxLines> lines;
};
