/*
 * Lets tests set up a chart and an indicator by hand and work out beforehand which pixel a value
 * lands on. PaneChartRig answers the chart interface from its public fields, so a field changed by
 * a test counts from the next call on. SetLine and MakeFormula fill the indicator object and the
 * formula that go with it, and TestPalette supplies fixed colours that a test can look for in a
 * painted picture.
 */
#pragma once
// A chart of known geometry for the indicator-pane painter's tests: panes stacked at fixed rows,
// one pixel row per value unit of the pane's range, indices a fixed pitch apart.

#include "charts/intraday/IndicatorPaneChart.h"
#include "charts/intraday/IntradayPalette.h"
#include "formula/FormularContent.h"
#include "formula/IndicatorObject.h"

#include <array>
#include <memory>
#include <vector>

namespace pxr9::intraday::testing {

inline constexpr COLORREF kBackground = RGB(10, 10, 10);
inline constexpr COLORREF kGrid = RGB(70, 70, 70);
inline constexpr COLORREF kRise = RGB(67, 180, 49);
inline constexpr COLORREF kFall = RGB(215, 50, 50);

inline IntradayPalette TestPalette()
{
    // Fields not set here keep whatever IntradayPalette starts with.
    IntradayPalette palette;
    palette.background = kBackground;
    palette.gridLine = kGrid;
    palette.valueLabel = RGB(200, 200, 200);
    palette.legendTitle = RGB(255, 255, 255);
    palette.rise = kRise;
    palette.fall = kFall;
    // A negative lfHeight asks GDI for a character height rather than a cell height.
    palette.smallFont.lfHeight = -12;
    palette.valueFont.lfHeight = -12;
    return palette;
}

class PaneChartRig final : public IIndicatorPaneChart
{
public:
    bool hasCode = true;
    int first = 0;
    // One past the last data index, so the default data is 0 to 19 and valueIndex is the last of
    // them.
    int end = 20;
    int valueIndex = 19;
    double pitch = 10.0;
    int plotLeft = 66;
    // Index 19 lies at x = 66 + 19 * 10 = 256, which leaves empty plot to the right of the data.
    int plotRight = 334;
    int paneTop = 100; // body top of pane 1
    int paneHeight = 120;
    // Must stay different from maximum, since ValueToY divides by their difference.
    double minimum = -50.0;
    double maximum = 50.0;
    int digits = 2;

    [[nodiscard]] bool HasCode() const override { return hasCode; }
    [[nodiscard]] bool IsPaneShown(int pane) const override { return pane >= 0 && pane <= 4; }
    [[nodiscard]] int FirstDataIndex() const override { return first; }
    [[nodiscard]] int EndDataIndex() const override { return end; }
    [[nodiscard]] int LegendValueIndex() const override { return valueIndex; }
    [[nodiscard]] double IndexToX(int index) const override { return plotLeft + index * pitch; }
    [[nodiscard]] double PixelsPerIndex() const override { return pitch; }
    // The plot runs from body top + 13 to body top + height - 6.
    [[nodiscard]] double ValueToY(double value, int /*pane*/) const override
    {
        // With the defaults, -50 lands on row 214, 0 on 163.5 and 50 on 113: 101 rows for 100
        // units, so a unit is 1.01 rows. The pane number is ignored, and each pane has the same
        // rows.
        return paneTop + paneHeight - 6 - (value - minimum) * (paneHeight - 19) / (maximum - minimum);
    }
    [[nodiscard]] int GetPlotLeft() const override { return plotLeft; }
    [[nodiscard]] int GetPlotRight() const override { return plotRight; }
    [[nodiscard]] int GetPaneBodyTop(int /*pane*/) const override { return paneTop; }
    [[nodiscard]] double PaneMinimum(int /*pane*/) const override { return minimum; }
    [[nodiscard]] double PaneMaximum(int /*pane*/) const override { return maximum; }
    [[nodiscard]] int GridDivisions(int pane) const override { return pane == 0 ? 5 : 3; }
    [[nodiscard]] int GetValueAxisLeft() const override { return plotRight + 2; }
    [[nodiscard]] int GetValueAxisWidth() const override { return 65; }
    [[nodiscard]] int GetPriceDigits() const override { return digits; }
};

// Gives line `index` of the object `values` from index `begin` on (the rest without values).
inline void SetLine(IndicatorObject& object, int index, const wchar_t* name, int drawStyle,
                    const std::vector<double>& values, int begin = 0, COLORREF colour = RGB(30, 144, 255))
{
    IndicatorOutput& output = object.Output();
    // Only ever raises the count, so lines can be set in any order without dropping a higher one.
    output.lineCount = std::max(output.lineCount, index + 1);
    IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
    line.EnsureCapacity(static_cast<int>(values.size()) + 1);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Values go in at their own index, not shifted by begin: with begin = 3, values[3] is the
        // first one that counts and the three before it are only filler.
        line.values[k] = values[k];
    }
    line.begin = begin;
    line.end = static_cast<int>(values.size());
    line.name = name;
    // Resets the kind on each call, so a test that wants another kind must set it after SetLine.
    line.kind = kSeriesPlain;
    line.drawStyle = drawStyle;
    line.colour = colour;
}

inline std::unique_ptr<CFormularContent> MakeFormula(const wchar_t* name, std::vector<float> params)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = name;
    // The count is kept in eight bits, and the loop below writes one default per parameter, so
    // params must fit both.
    formula->m_fixed.paramCount = static_cast<std::uint8_t>(params.size());
    for (std::size_t k = 0; k < params.size(); ++k) {
        formula->m_fixed.defaults[k] = params[k];
    }
    return formula;
}

} // namespace pxr9::intraday::testing
