#pragma once
// The argument block of one extended function call: the computation's bars, up to 21 arguments
// (argument 0 first), each with its own value line, and the result series the function fills.

#include "formula/SeriesSlot.h"
#include "formula/KLineBar.h"

#include <algorithm>
#include <array>

namespace pxr9::formula {

struct ExtFunctionArgs
{
    static constexpr int kMaxArguments = 21;

    ExtFunctionArgs(int barCountIn, const KLineBar* barsIn, int periodKeyIn)
        : barCount(barCountIn), bars(barsIn), periodKey(periodKeyIn)
    {
    }
    ExtFunctionArgs(const ExtFunctionArgs&) = delete;
    ExtFunctionArgs& operator=(const ExtFunctionArgs&) = delete;

    [[nodiscard]] ARRAY_BE& Arg(int index) { return arguments[static_cast<std::size_t>(index)].series; }
    [[nodiscard]] ARRAY_BE& Result() { return result.series; }
    // A at its begin: the single value A[A.begin].
    [[nodiscard]] double First(int index) { return Arg(index).values[Arg(index).begin]; }
    // A[i] read at the nearest bar of A's range.
    [[nodiscard]] double At(int index, int bar)
    {
        ARRAY_BE& argument = Arg(index);
        return argument.values[std::clamp(bar, argument.begin, argument.end)];
    }
    // s: the largest begin of the first count arguments.
    [[nodiscard]] int CommonStart(int count)
    {
        int start = 0;
        for (int index = 0; index < count; ++index) {
            start = std::max(start, Arg(index).begin);
        }
        return start;
    }

    int barCount;
    const KLineBar* bars;
    int periodKey;
    // The distribution functions spread the bars up to this index; 0 for every computation.
    int cursorIndex = 0;
    int argumentCount = 0;
    std::array<SeriesSlot, kMaxArguments + 1> arguments;
    SeriesSlot result;
};

} // namespace pxr9::formula
