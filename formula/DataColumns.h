#pragma once
// The data variables of the formula language read from the computation's bars ("close", "vol",
// "date", ...), each converted once per computation into a line of doubles over
// [start index, bar count - 1] and then read in place by every operand that names it.

#include "formula/KLineBar.h"

#include <memory>
#include <unordered_map>

namespace pxr9::formula {

class DataColumns
{
public:
    DataColumns(const KLineBar* bars, int startIndex, int barCount);
    DataColumns(const DataColumns&) = delete;
    DataColumns& operator=(const DataColumns&) = delete;

    // True for the variables read from the bars.
    [[nodiscard]] static bool IsBarVariable(int id);
    // The constant value of a variable that has no data in this system (index bars, capital,
    // order-book volumes, active buy volume, advance and decline counts: 0; "volunit": 100); false
    // for other ids.
    [[nodiscard]] static bool ConstantValue(int id, double& value);

    // The line of a bar variable; null when the computation has no bars.
    [[nodiscard]] const double* Column(int id);

private:
    void Fill(int id, double* out) const;

    const KLineBar* m_bars;
    int m_startIndex;
    int m_barCount;
    std::unordered_map<int, std::unique_ptr<double[]>> m_columns;
};

} // namespace pxr9::formula
