#pragma once
// IndicatorObject: one indicator a chart shows: the formula's name and up to 64 output lines that
// the formula engine fills. Each IndicatorLine is the engine's ARRAY_BE followed by the chart's
// fields; its value array belongs to the line and is reused while large enough.
//
// In a filled line, begin .. end is half-open: end is one past the last bar with a value, so a
// chart draws [begin, end) and a line has values when begin < end.

#include "formula/ArrayBe.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <algorithm>
#include <array>
#include <memory>

class CFormularComputeParent;

struct IndicatorLine : public ARRAY_BE
{
    // The colour that stands for the chart theme's own colour of the line's position.
    static constexpr COLORREF kThemeColour = 0xFFFFFFFFu;

    // Makes room for barCount values (reallocating when the array holds fewer).
    void EnsureCapacity(int barCount);
    // Frees the value array.
    void ReleaseValues();

    int drawStyle = 0; // from the formula's draw-kind word
    int lineWidth = 1; // from the formula's line-style word

    // The pen of the line: the style word's width (at least 1), dotted when the word carries the mark.
    [[nodiscard]] bool IsDotted() const { return lineWidth >= kDottedLineMark; }
    [[nodiscard]] int PenWidth() const { return std::max(1, lineWidth % kDottedLineMark); }
    COLORREF colour = 0; // from the formula's colour word; kThemeColour for the theme's
    int capacity = 0;    // doubles allocated for the values
    double minimum = 0.0;
    double maximum = 0.0;

private:
    std::unique_ptr<double[]> m_storage;
};

struct IndicatorOutput
{
    static constexpr int kMaxLines = 64;

    // Releases the value arrays of the lines in use; no line is in use afterwards.
    void ClearLines();

    int hasRange = 0; // 1 when at least one line has values
    double minimum = 0.0;
    double maximum = 0.0;
    int lineCount = 0; // lines in use, 0 .. 64
    std::array<IndicatorLine, kMaxLines> lines;
};

class IndicatorObject
{
public:
    explicit IndicatorObject(CString name) : m_name(std::move(name)) { ClearLines(); }
    IndicatorObject(const IndicatorObject&) = delete;
    IndicatorObject& operator=(const IndicatorObject&) = delete;

    void ClearLines() { m_output.ClearLines(); }
    // The object shows another formula: the new name, no lines until the next fill.
    void Rename(CString name)
    {
        m_name = std::move(name);
        ClearLines();
    }
    [[nodiscard]] const CString& Name() const { return m_name; }
    [[nodiscard]] IndicatorOutput& Output() { return m_output; }
    [[nodiscard]] const IndicatorOutput& Output() const { return m_output; }

private:
    CString m_name;
    IndicatorOutput m_output;
};

namespace pxr9::formula {

// Copies the output lines of a successful computation into the chart's output block: at most 64
// lines; each line's begin and end raised to at least firstIndex; an empty line name takes the
// output's name; minimum and maximum of each line and of the whole block; the drawing styles.
// endIndex is the computation's last bar.
void FillIndicatorOutput(const CFormularComputeParent& evaluator, int firstIndex, int endIndex,
                         IndicatorOutput& output);

} // namespace pxr9::formula
