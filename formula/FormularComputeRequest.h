#pragma once
// What a chart's computation hands to CreateFormularCompute: the bars, the range to compute, the
// formula definition and the period key that selects its parameter values.

#include "formula/KLineBar.h"
#include "platform/core/CString.h"

class CFormularContent;

// An optional source of the bar count, used only when no bar array is given and by the
// quote-depth functions of the quote-depth view. No caller of this system supplies one.
struct FormulaDataSource
{
    int barCount = 0;
};

struct FormularComputeRequest
{
    int endIndex = -1;                   // index of the last bar; bar count = endIndex + 1
    int startIndex = 0;                  // first bar from which the data variables are filled
    const KLineBar* bars = nullptr;      // endIndex + 1 bars
    CFormularContent* formula = nullptr; // text, parameters and name
    CString name;                        // the formula's name
    const FormulaDataSource* dataSource = nullptr;
    int periodKey = 0; // the chart's KLineType
};
