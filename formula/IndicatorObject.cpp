/*
 * Turns the evaluator's output lines into the chart's own lines. FillIndicatorOutput runs CopyLine
 * for each line, which sizes the value array, copies the series, converts its range to half-open
 * and finds its extremes; the block's overall range is then merged from the lines that have
 * values. Arrays are kept between fills until ClearLines releases them.
 */
#include "formula/IndicatorObject.h"

#include "formula/FormularComputeParent.h"

#include <algorithm>

void IndicatorLine::EnsureCapacity(int barCount)
{
    if (m_storage && capacity >= barCount) {
        return;
    }
    // One spare element is allocated: 100 bars give 101, so one more bar still fits. Reallocation
    // discards the old values.
    capacity = barCount + 1;
    m_storage = std::make_unique<double[]>(static_cast<std::size_t>(capacity));
    values = m_storage.get();
}

void IndicatorLine::ReleaseValues()
{
    m_storage.reset();
    // values points into m_storage, so it must be cleared along with it.
    values = nullptr;
    capacity = 0;
}

void IndicatorOutput::ClearLines()
{
    for (int index = 0; index < lineCount && index < kMaxLines; ++index) {
        lines[static_cast<std::size_t>(index)].ReleaseValues();
    }
    // Reset only after the loop, which uses it as its bound.
    lineCount = 0;
    hasRange = 0;
}

namespace pxr9::formula {
namespace {

void CopyLine(const CFormularComputeParent& evaluator, int index, int firstIndex, int barCount, IndicatorLine& line)
{
    const ARRAY_BE& source = evaluator.GetOutputLine(index);
    line.EnsureCapacity(std::max(barCount, evaluator.GetBarCount()));
    // Assigns the ARRAY_BE part alone; capacity and the other chart fields stay.
    static_cast<ARRAY_BE&>(line) = source;
    const bool hasValues = source.values && source.begin >= 0 && source.begin <= source.end;
    // The engine's end is the last bar with a value; the chart's is one past it.
    line.end = hasValues ? source.end + 1 : line.begin;
    // With bars 5 to 9 and firstIndex 7 the range becomes [7, 10); with firstIndex 12 it becomes
    // [12, 12), which is empty.
    line.begin = std::max(line.begin, firstIndex);
    line.end = std::max(line.end, firstIndex);
    // Everything outside the range is zeroed; the clamps keep both fills inside the array.
    std::fill(line.values, line.values + std::clamp(line.begin, 0, line.capacity), 0.0);
    std::fill(line.values + std::clamp(line.end, 0, line.capacity), line.values + line.capacity, 0.0);
    if (line.name.IsEmpty()) {
        line.name = evaluator.GetOutputName(index);
    }
    // An empty line keeps its former extremes, which the caller skips.
    if (line.begin < line.end && line.end <= line.capacity) {
        const auto [low, high] = std::minmax_element(line.values + line.begin, line.values + line.end);
        line.minimum = *low;
        line.maximum = *high;
    }
    line.drawStyle = evaluator.GetDrawKind(index);
    line.lineWidth = evaluator.GetLineStyle(index);
    line.colour = static_cast<COLORREF>(evaluator.GetColour(index));
}

} // namespace

void FillIndicatorOutput(const CFormularComputeParent& evaluator, int firstIndex, int endIndex, IndicatorOutput& output)
{
    const int barCount = std::max(endIndex + 1, 0);
    output.lineCount = std::min(evaluator.GetOutputCount(), IndicatorOutput::kMaxLines);
    output.hasRange = 0;
    for (int index = 0; index < output.lineCount; ++index) {
        IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
        CopyLine(evaluator, index, firstIndex, barCount, line);
        if (line.begin >= line.end) {
            continue;
        }
        // The first line with values seeds the range, so the initial 0.0 cannot widen it: 10 to 12
        // and 8 to 11 give 8 to 12.
        if (!output.hasRange) {
            output.minimum = line.minimum;
            output.maximum = line.maximum;
            output.hasRange = 1;
        } else {
            output.minimum = std::min(output.minimum, line.minimum);
            output.maximum = std::max(output.maximum, line.maximum);
        }
    }
}

} // namespace pxr9::formula
