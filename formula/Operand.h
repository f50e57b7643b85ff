#pragma once
// An operand as an operation reads it: a range, kind and name, and its values either as a line
// (one double per bar, read in place from a data column, variable, output line or consumed
// temporary) or as one scalar that stands at every bar (constants and parameters). Reading in
// place keeps a run free of copies; a consumed temporary travels with the operand and gives its
// line back to the pool afterwards.

#include "formula/SeriesKernels.h"
#include "formula/SeriesSlot.h"
#include "platform/core/CString.h"

#include <memory>

namespace pxr9::formula {

class Operand
{
public:
    [[nodiscard]] bool HasValidRange(int barCount) const { return begin >= 0 && begin <= end && end <= barCount - 1; }
    [[nodiscard]] bool IsScalar() const { return isScalar; }
    [[nodiscard]] double At(int index) const { return isScalar ? scalar : values[index]; }

    // Calls visitor with detail::ScalarValue or detail::ArrayValues.
    template <class Visitor>
    decltype(auto) Visit(Visitor&& visitor) const
    {
        if (isScalar) {
            return visitor(detail::ScalarValue{scalar});
        }
        return visitor(detail::ArrayValues{values});
    }

    int begin = 0;
    int end = -1;
    int kind = 0;
    CString name;
    const double* values = nullptr;
    bool isScalar = false;
    double scalar = 0.0;
    const ARRAY_BE* series = nullptr;  // the whole series read (its extras), when there is one
    std::unique_ptr<SeriesSlot> owned; // a consumed temporary
};

} // namespace pxr9::formula
