#pragma once
// IndicatorPanePainter: paints the indicator panes (1 to 4) of the intraday and the tick chart,
// the same for both: the pane's legend line with its clickable entries (the indicator's title,
// then one check-boxed entry per listed line with its value), the indicator's lines in their draw
// styles, and the pane's value labels with grid lines. The chart supplies its geometry through
// IIndicatorPaneChart and keeps each pane's legend entries; the painter builds and reads them.
//
// Listed lines are the lines in use except boxes (draw style 0 with loose entries); every listed
// line gets an entry of its own in the legend. UI thread only.

#include "charts/intraday/IndicatorPaneChart.h"
#include "charts/intraday/IntradayPalette.h"
#include "formula/IndicatorObject.h"

#include <optional>
#include <span>
#include <vector>

class CDC;
class CFormularContent;

namespace pxr9::intraday {

inline constexpr int kLegendHeight = 13;     // the legend band at the top of a pane body, at least
inline constexpr int kLegendLineWidth = 100; // every line entry, whatever its text
inline constexpr int kLegendGap = 10;

// The formula the charts compute an indicator with; null when the engine does not know it.
[[nodiscard]] const CFormularContent* FindChartFormula(const CString& name);

// A line the legends list: in use and not a box series.
[[nodiscard]] bool IsListedLine(const IndicatorLine& line);
// The indicator's name, followed by its parameter values "(12,26,9)" when the formula has any: entry
// `periodOrdinal` of their per-period tables (the K-line chart's period ordinal); without one, the
// values the intraday and tick charts compute with.
[[nodiscard]] CString IndicatorTitleText(const IndicatorObject& object, const CFormularContent* formula,
                                         std::optional<int> periodOrdinal = std::nullopt);
// A line's legend text at the value index: "NAME:value", "NAME" outside the line's values,
// "NAME:---" for a hidden line or a value without one.
[[nodiscard]] CString LegendLineText(const IndicatorObject& object, const IndicatorLine& line, int valueIndex,
                                     bool shown, int priceDigits);
// Decimals of a pane's values: the price digits, none for the volume-like formula groups and "AD".
[[nodiscard]] int PaneDigitsOf(const CString& name, const CFormularContent* formula, int pane, int priceDigits);
// The values a pane labels, each put on the pane's decimal grid and kept inside the range.
[[nodiscard]] std::vector<double> PaneLabelValues(const CString& name, const CFormularContent* formula, double minimum,
                                                  double maximum, int divisions, int digits);
// The colour of line i when its formula leaves it to the theme.
void AssignDefaultLineColours(IndicatorObject& object, bool lightTheme);

// A mouse click on a pane's legend.
struct LegendClick
{
    int entry = -1;               // the entry hit, -1 none
    bool opensParameters = false; // the title: select the indicator and open its parameters
};
// Flips the line-shown flag of the entry under the point (every entry but the title) and tells
// what was hit.
LegendClick ClickLegend(LegendEntries& entries, CPoint point);
// The height of a legend's text box with the legend font selected in `dc`: the font's whole line,
// at least kLegendHeight, so that no glyph is cut at the top or bottom.
[[nodiscard]] int LegendLineHeight(const CDC& dc);

// Follows the mouse over the entries; appends the rectangle of every entry whose hover changed.
void TrackLegendHover(LegendEntries& entries, CPoint point, std::vector<CRect>& changed);

// A horizontal line from x0 to x1 (exclusive) at y, drawn only over pixels that still show the
// background: it never covers what was painted before it. A dashed line takes 3 pixels and leaves
// 3, counted from x0.
void DrawLineOverBackground(CDC& dc, int x0, int x1, int y, COLORREF colour, COLORREF background, bool dashed = false);

class IndicatorPanePainter
{
public:
    IndicatorPanePainter(const IIndicatorPaneChart& chart, const IntradayPalette& palette)
        : m_chart(chart), m_palette(palette)
    {
    }

    // Rebuilds the pane's entries; with keepFlags, entries as many as before keep their flags.
    // `measure` is any DC to measure the title with.
    void BuildLegendEntries(CDC& measure, const IndicatorObject* object, int pane, bool keepFlags,
                            LegendEntries& entries) const;
    // The pane's legend line (overlay layer). Returns the x after the last text written.
    int DrawPaneLegend(CDC& dc, const IndicatorObject* object, int pane, const LegendEntries& entries) const;
    void CollectPaneLegendRects(std::vector<CRect>& rects, int pane, const LegendEntries& entries) const;
    // The object's lines in the pane; hidden lines (by their entries) are left out.
    void DrawIndicatorLines(CDC& dc, const IndicatorObject* object, int pane, const LegendEntries& entries) const;
    // Value labels and grid lines of the pane.
    // A label that a price tag of `tags` covers is left out.
    void DrawPaneGrid(CDC& dc, const IndicatorObject* object, int pane, std::span<const CRect> tags = {}) const;
    // A value as the pane's axis writes it.
    [[nodiscard]] CString FormatPaneValue(const IndicatorObject* object, int pane, double value) const;
    // A value as the cross-hair's label of an indicator pane writes it: with the decimals the
    // format table gives the indicator's values, else with the pane's digits.
    [[nodiscard]] CString FormatCrossHairValue(const IndicatorObject* object, int pane, double value) const;

private:
    [[nodiscard]] int Y(double value, int pane) const;
    void DrawLine(CDC& dc, const IndicatorLine& line, const CString& objectName, int pane, int from, int to) const;
    void DrawBoxes(CDC& dc, const IndicatorLine& line, int pane, int from, int to) const;

    const IIndicatorPaneChart& m_chart;
    const IntradayPalette& m_palette;
};

} // namespace pxr9::intraday
