/*
 * Turns an indicator's computed output into legend text, line drawings and axis labels, asking the
 * chart for each position on the screen. Legend entries are laid out first and kept by the caller;
 * clicks and mouse moves change their flags, and the drawing methods read those flags to frame an
 * entry, tick its box or leave its line out. Entries are matched to lines by counting, with the
 * title as entry 0, so building and drawing must walk the lines in the same order. Grid lines go
 * only onto background pixels, so they can follow the lines.
 */
#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/PaneHitTest.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/LegendImages.h"
#include "charts/intraday/TickPriceTags.h"
#include "charts/widgets/IndicatorFormat.h"
#include "formula/FormularContent.h"
#include "formula/PeriodSlots.h"
#include "foundation/ChartSwitches.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "marketdata/PriceText.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/PixelRow.h"
#include "platform/gui/SavedDC.h"
#include "ui/LangPublic.h"
#include "ui/TGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pxr9::intraday {

using pxr9::drawing::RoundFloatSnap;

namespace {

constexpr float kNoLevel = -1e20f;       // a formula level below this ends its list
constexpr UINT kVolumeGroupText = 21004; // formula groups whose values are whole numbers
constexpr UINT kAmountGroupText = 21008;
constexpr int kCheckBoxSide = 10;
constexpr int kCheckBoxLeft = 3;
// The check box covers x 3 to 12 of an entry, so text from 14 on leaves a free pixel between them.
constexpr int kCheckBoxTextLeft = 14;
constexpr int kMaxListedLevels = 7;
constexpr int kDrawPolyline = 0;
constexpr int kDrawSticks = 1;
constexpr int kDrawCircles = 3;
constexpr int kDrawStickToZero = 4;
constexpr int kDrawSignedBars = 6;
constexpr UINT kSingleLineLeft = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX; // "W&R" as it stands

// Line colours of the theme for lines the formula leaves to it: lines 0 to 5, then every other.
constexpr std::array<COLORREF, 6> kFirstLineColours{RGB(30, 144, 255), RGB(255, 0, 0),    RGB(50, 205, 50),
                                                    RGB(255, 20, 147), RGB(205, 133, 63), RGB(0, 206, 209)};
constexpr COLORREF kOtherLineDark = RGB(255, 255, 255);
constexpr COLORREF kOtherLineLight = RGB(51, 51, 51);

// A value that is not a number marks a gap in a series. NaN compares unequal even to itself, so an
// equality test would not find it.
bool HasNoValue(double value)
{
    return std::isnan(value);
}

// The value as a whole number of 10^-digits units, snapped to the neighbouring unit when it lies
// within 0.01 of it.
double SnapToUnits(double value, int digits)
{
    // With 2 digits, 12.34995 scales to 1234.995, is cut to 1234 and then raised to 1235, which
    // gives 12.35. 12.348 scales to 1234.8, too far from the next unit, and stays cut to 12.34.
    const double unit = std::pow(10.0, digits);
    const auto scaled = static_cast<float>(value * unit);
    auto units = static_cast<std::int64_t>(scaled);
    const float above = scaled - static_cast<float>(units) - 1.0f;
    const float below = scaled - static_cast<float>(units) + 1.0f;
    if (above > -0.01f && above < 0.01f) {
        ++units;
    } else if (below > -0.01f && below < 0.01f) {
        // The cast cuts towards zero, so a negative value is short by a unit on the other side:
        // -1234.995 is cut to -1234 and must step down to -1235.
        --units;
    }
    return static_cast<double>(units) / unit;
}

// Reads the levels in order up to the first one below kNoLevel, so levels behind such an end mark
// are ignored. A null formula gives an empty list, which makes PaneLabelValues fall back to even
// divisions.
std::vector<double> FormulaLevels(const CFormularContent* formula)
{
    std::vector<double> levels;
    if (formula == nullptr) {
        return levels;
    }
    for (int k = 0; k < kMaxListedLevels; ++k) {
        const float level = formula->m_fixed.levels[k];
        if (level < kNoLevel) {
            break;
        }
        levels.push_back(level);
    }
    return levels;
}

void DrawHoverFrame(CDC& dc, const CRect& rect, COLORREF colour)
{
    CBrush brush(colour);
    dc.FrameRect(&rect, &brush);
}

} // namespace

const CFormularContent* FindChartFormula(const CString& name)
{
    if (name.IsEmpty()) {
        return nullptr;
    }
    return CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
}

bool IsListedLine(const IndicatorLine& line)
{
    return !(line.drawStyle == kDrawPolyline && line.kind == kSeriesSticks);
}

CString IndicatorTitleText(const IndicatorObject& object, const CFormularContent* formula,
                           std::optional<int> periodOrdinal)
{
    CString title = object.Name();
    // The count is capped at the formula's parameter maximum before it bounds the reads below; a
    // null formula counts as having none, and the title is then the bare name.
    const int count = formula ? std::min<int>(formula->m_fixed.paramCount, CFormularContent::kMaxParams) : 0;
    if (count <= 0) {
        return title;
    }
    title += L"(";
    for (int k = 0; k < count; ++k) {
        CString value;
        const float shown = periodOrdinal ? formula->GetPeriodTableValue(k, *periodOrdinal)
                                          : formula->GetParamValue(k, pxr9::formula::kTimeChartPeriodKey);
        // Parameters are written without decimals, so 12.7 shows as 13 although the formula
        // computes with the full value.
        value.Format(L"%.0f", static_cast<double>(shown));
        title += (k > 0 ? L"," : L"") + value;
    }
    title += L")";
    return title;
}

CString LegendLineText(const IndicatorObject& object, const IndicatorLine& line, int valueIndex, bool shown,
                       int priceDigits)
{
    CString name = line.name;
    name.MakeUpper();
    CString text;
    // The hidden state is tested before the index, so a hidden line reads "NAME:---" even where it
    // has no value to show.
    if (!shown) {
        text.Format(L"%s:---", name.GetString());
        return text;
    }
    // The index must lie inside the line's own range and below its capacity, since both bound the
    // array read that follows.
    if (line.values == nullptr || valueIndex < line.begin || valueIndex >= line.end || valueIndex >= line.capacity) {
        return name;
    }
    const double value = line.values[valueIndex];
    CString valueText;
    if (HasNoValue(value)) {
        valueText = L"---";
    } else if (const IndicatorFormatEntry* entry = FindIndicatorFormat(object.Name())) {
        FormatIndicatorValue(valueText, entry->valuePrecision, static_cast<float>(value), priceDigits);
    } else {
        valueText = FormatFloatPrice(priceDigits, static_cast<float>(value), true);
    }
    text.Format(L"%s:%s", name.GetString(), valueText.GetString());
    return text;
}

int PaneDigitsOf(const CString& name, const CFormularContent* formula, int pane, int priceDigits)
{
    // Pane 0 is settled before the name and group tests, so it keeps the price digits whatever
    // indicator lies on it.
    if (pane == 0) {
        return priceDigits;
    }
    if (pane < 1 || pane > 4) {
        return 0;
    }
    if (name == L"AD") {
        return 0;
    }
    if (formula != nullptr && !formula->m_category.IsEmpty()) {
        for (const UINT group : {kVolumeGroupText, kAmountGroupText}) {
            // The category is compared as text with the loaded language text, so the two must be
            // in the same language for a group to match.
            if (formula->m_category == LoadLangText(group)) {
                return 0;
            }
        }
    }
    return priceDigits;
}

// The sources are tried in a fixed order: the format table's levels, then the formula's own
// levels, then even steps over the range. A later source is used only when the earlier ones yield
// nothing.
std::vector<double> PaneLabelValues(const CString& name, const CFormularContent* formula, double minimum,
                                    double maximum, int divisions, int digits)
{
    std::vector<double> values;
    if (const IndicatorFormatEntry* entry = FindIndicatorFormat(name); entry != nullptr && entry->levelCount > 0) {
        values.assign(entry->levels, entry->levels + entry->levelCount);
    } else if (std::vector<double> levels = FormulaLevels(formula); !levels.empty()) {
        values = std::move(levels);
    } else {
        // Both ends are included: 4 divisions of 0 to 100 give the five values 0, 25, 50, 75 and
        // 100. Zero or negative divisions give no labels and never reach the division.
        for (int i = 0; i <= divisions && divisions > 0; ++i) {
            values.push_back(minimum + (maximum - minimum) * i / divisions);
        }
    }
    for (double& value : values) {
        // Cutting to the decimal grid can move a value below the minimum: 0.5 with no decimals
        // becomes 0 and is put back to 0.5. A level outside the range is moved to its edge rather
        // than dropped. The inner maximum keeps the bounds ordered, which std::clamp requires,
        // when the range is reversed.
        value = std::clamp(SnapToUnits(value, digits), minimum, std::max(minimum, maximum));
    }
    return values;
}

void AssignDefaultLineColours(IndicatorObject& object, bool lightTheme)
{
    IndicatorOutput& output = object.Output();
    for (int i = 0; i < output.lineCount; ++i) {
        IndicatorLine& line = output.lines[static_cast<std::size_t>(i)];
        // Only lines that still carry the theme marker are coloured; a colour set by the formula
        // stays.
        if (line.colour != IndicatorLine::kThemeColour) {
            continue;
        }
        line.colour = i < static_cast<int>(kFirstLineColours.size()) ? kFirstLineColours[static_cast<std::size_t>(i)]
                      : lightTheme                                   ? kOtherLineLight
                                                                     : kOtherLineDark;
    }
}

LegendClick ClickLegend(LegendEntries& entries, CPoint point)
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        LegendEntry& entry = entries[k];
        // PtInRect leaves out the right and bottom edges, so a point on the border of two
        // neighbouring entries belongs to the right one alone.
        if (!entry.rect.PtInRect(point)) {
            continue;
        }
        if (entry.opensParameters) {
            return {static_cast<int>(k), true};
        }
        // Only the flag changes here; the line disappears when the caller paints again with these
        // entries.
        entry.lineShown = entry.lineShown ? 0 : 1;
        return {static_cast<int>(k), false};
    }
    return {};
}

void TrackLegendHover(LegendEntries& entries, CPoint point, std::vector<CRect>& changed)
{
    for (LegendEntry& entry : entries) {
        const std::uint8_t inside = entry.rect.PtInRect(point) ? 1 : 0;
        // Only a change is reported, so moving the mouse within one entry asks for no repaint.
        // Moving from one entry to the next reports both, the one left and the one entered. The
        // list is appended to and not cleared.
        if (inside != entry.hover) {
            entry.hover = inside;
            changed.push_back(entry.rect);
        }
    }
}

namespace {

// The pixels [from, to) of a line that starts at x0, drawn in full or dashed (three on, three off).
void AddLinePixels(std::vector<pxr9::gui::PixelRun>& runs, int from, int to, int x0, bool dashed)
{
    if (!dashed) {
        runs.push_back({from, to});
        return;
    }
    for (int x = from; x < to;) {
        // The phase counts from the line's start and not from the run's, so dashes keep their
        // places when the line is interrupted or only partly repainted. With x0 = 10, the pixels
        // 14 to 25 give the runs [16, 19) and [22, 25). It needs x at or after x0, as a negative
        // remainder would break the pattern.
        const int phase = (x - x0) % 6;
        if (phase >= 3) {
            x += 6 - phase;
            continue;
        }
        const int end = std::min(to, x + 3 - phase);
        runs.push_back({x, end});
        x = end;
    }
}

} // namespace

void DrawLineOverBackground(CDC& dc, int x0, int x1, int y, COLORREF colour, COLORREF background, bool dashed)
{
    // Only the part inside the clip box can change: a repaint of a small area reads and writes
    // only there. The row is read at once and the line drawn in runs of background pixels.
    CRect clip;
    dc.GetClipBox(&clip);
    if (y < clip.top || y >= clip.bottom) {
        return;
    }
    // Taking the larger left edge also keeps every pixel at or after x0, which the dash phase
    // relies on.
    const int from = std::max(x0, static_cast<int>(clip.left));
    const int to = std::min(x1, static_cast<int>(clip.right));
    std::vector<COLORREF> row;
    pxr9::gui::ReadPixelRow(dc, from, to, y, row);
    std::vector<pxr9::gui::PixelRun> runs;
    // The comparison is exact, so a pixel only slightly blended with another colour counts as
    // painted and is left alone.
    const auto differs = [background](COLORREF pixel) { return pixel != background; };
    // The loop alternates between the next background pixel and the next pixel that differs. With
    // from = 100, a row of two background pixels, a painted one and a background one gives the
    // runs [100, 102) and [103, 104).
    auto start = std::find(row.begin(), row.end(), background);
    while (start != row.end()) {
        const auto end = std::find_if(start, row.end(), differs);
        AddLinePixels(runs, from + static_cast<int>(start - row.begin()), from + static_cast<int>(end - row.begin()),
                      x0, dashed);
        start = std::find(end, row.end(), background);
    }
    pxr9::gui::FillPixelRuns(dc, y, runs, colour);
}

// --- IndicatorPanePainter ----------------------------------------------------------------------

int IndicatorPanePainter::Y(double value, int pane) const
{
    return RoundFloatSnap(static_cast<float>(m_chart.ValueToY(value, pane)));
}

CString IndicatorPanePainter::FormatPaneValue(const IndicatorObject* object, int pane, double value) const
{
    // On pane 0 the table is passed over and values are written as prices. The axis uses the
    // table's scale precision, while the legend and the cross-hair use its value precision, so the
    // two can differ in decimals.
    const IndicatorFormatEntry* entry = pane > 0 && object ? FindIndicatorFormat(object->Name()) : nullptr;
    if (entry == nullptr) {
        return FormatFloatPrice(m_chart.GetPriceDigits(), static_cast<float>(value), true);
    }
    CString text;
    return FormatIndicatorValue(text, entry->scalePrecision, static_cast<float>(value), m_chart.GetPriceDigits());
}

CString IndicatorPanePainter::FormatCrossHairValue(const IndicatorObject* object, int pane, double value) const
{
    const int priceDigits = m_chart.GetPriceDigits();
    if (object == nullptr) {
        return FormatFloatPrice(priceDigits, static_cast<float>(value), true);
    }
    // Unlike the axis text, the table is consulted for pane 0 as well. Without a table entry,
    // PaneDigitsOf decides and can take the decimals away for the whole-number groups.
    if (const IndicatorFormatEntry* entry = FindIndicatorFormat(object->Name()); entry != nullptr) {
        CString text;
        return FormatIndicatorValue(text, entry->valuePrecision, static_cast<float>(value), priceDigits);
    }
    const int digits = PaneDigitsOf(object->Name(), FindChartFormula(object->Name()), pane, priceDigits);
    return FormatFloatPrice(digits, static_cast<float>(value), true);
}

// The result depends on the font selected at the time, so building and drawing the legend both
// select the small font first and arrive at the same box height.
int LegendLineHeight(const CDC& dc)
{
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return std::max(kLegendHeight, static_cast<int>(metrics.tmHeight));
}

void IndicatorPanePainter::BuildLegendEntries(CDC& measure, const IndicatorObject* object, int pane, bool keepFlags,
                                              LegendEntries& entries) const
{
    // Leaving here keeps the caller's entries as they were; an unknown formula further down leaves
    // them empty instead.
    if (!m_chart.HasCode() || !m_chart.IsPaneShown(pane) || object == nullptr) {
        return;
    }
    const LegendEntries old = std::move(entries);
    // A moved-from vector has no guaranteed content, so it is cleared before it is filled again.
    entries.clear();
    const CFormularContent* formula = FindChartFormula(object->Name());
    if (formula == nullptr) {
        return;
    }
    pxr9::gui::SavedDC saved(measure);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    measure.SelectObject(&font);
    const int top = m_chart.GetPaneBodyTop(pane);
    const int bottom = top + LegendLineHeight(measure);
    int x = m_chart.GetPlotLeft();
    // The title's entry is as wide as its text plus the gap, while line entries have a fixed
    // width. With the plot at 60 and a title of 80 pixels, the title takes [60, 150) and the lines
    // [150, 250), [250, 350) and so on. Changing values therefore never shift the click areas.
    const int titleWidth = measure.GetTextExtent(IndicatorTitleText(*object, formula)).cx + kLegendGap;
    entries.push_back(LegendEntry{CRect(x, top, x + titleWidth, bottom), 0, 1, 1, 1});
    x += titleWidth;
    const IndicatorOutput& output = object->Output();
    for (int i = 0; i < output.lineCount; ++i) {
        if (!IsListedLine(output.lines[static_cast<std::size_t>(i)])) {
            continue;
        }
        entries.push_back(LegendEntry{CRect(x, top, x + kLegendLineWidth, bottom), 0, 0, 1, 1});
        x += kLegendLineWidth;
    }
    // Only the number of entries is compared, not which indicator they belong to. A caller that
    // puts another indicator into the pane must pass false, or its lines could take over the
    // hidden state of the old ones.
    if (keepFlags && !old.empty() && old.size() == entries.size()) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const CRect rect = entries[k].rect;
            entries[k] = old[k];
            // The old entry brings its old rectangle along, so the newly measured one is put back.
            entries[k].rect = rect;
        }
    }
}

int IndicatorPanePainter::DrawPaneLegend(CDC& dc, const IndicatorObject* object, int pane,
                                         const LegendEntries& entries) const
{
    int x = m_chart.GetPlotLeft();
    if (!m_chart.HasCode() || !m_chart.IsPaneShown(pane) || object == nullptr) {
        return x;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int top = m_chart.GetPaneBodyTop(pane);
    const int bottom = top + LegendLineHeight(dc);
    const int plotRight = m_chart.GetPlotRight();
    const CImageObj& checkBox = LegendCheckBox(m_palette.whiteStyle);
    const CString title = IndicatorTitleText(*object, FindChartFormula(object->Name()));
    CRect titleBox(x, top, plotRight, bottom);
    // With entries, the title uses the rectangle that clicks are tested against; without them it
    // may use the whole plot width.
    if (!entries.empty()) {
        titleBox = entries[0].rect;
    }
    // The title is drawn whole or, with the lines after it, not at all.
    if (titleBox.left + dc.GetTextExtent(title).cx > std::min(titleBox.right, plotRight)) {
        return x;
    }
    if (!entries.empty() && entries[0].boxed && entries[0].hover) {
        DrawHoverFrame(dc, titleBox, m_palette.gridLine);
    }
    dc.SetTextColor(m_palette.legendTitle);
    dc.DrawText(title, &titleBox, kSingleLineLeft);
    x += dc.GetTextExtent(title).cx + kLegendGap;
    // Without data there is no index to read values at, so the legend ends with the title.
    if (!m_chart.HasData()) {
        return x;
    }
    const int valueIndex = m_chart.LegendValueIndex();
    const IndicatorOutput& output = object->Output();
    // Entry 0 is the title, so lines start at 1. The counter advances for listed lines only, just
    // as BuildLegendEntries added them.
    std::size_t entry = 1;
    for (int i = 0; i < output.lineCount; ++i) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(i)];
        if (!IsListedLine(line)) {
            continue;
        }
        const bool hasEntry = entry < entries.size();
        const LegendEntry* own = hasEntry ? &entries[entry] : nullptr;
        ++entry;
        // A line without an entry cannot have been switched off, so it counts as shown.
        const bool shown = own == nullptr || own->lineShown != 0;
        const CString text = LegendLineText(*object, line, valueIndex, shown, m_chart.GetPriceDigits());
        // Without an entry the text simply follows the previous text at x; with one, its fixed
        // rectangle decides the place.
        CRect box(x, top, plotRight, bottom);
        if (own != nullptr) {
            box = own->rect;
            if (own->boxed) {
                box.left += kCheckBoxTextLeft;
            }
        }
        // A line's text is clipped to its box, and to the plot: nothing spills into the value axis.
        box.right = std::min(box.right, plotRight);
        // Boxes run from left to right, so once one has no room inside the plot the later ones
        // have none either.
        if (box.left >= box.right) {
            break;
        }
        if (own != nullptr && own->boxed) {
            const CRect& ownBox = own->rect;
            if (own->hover) {
                DrawHoverFrame(dc, ownBox, m_palette.gridLine);
            }
            // Centres the check box in the entry: at a height of 13, (13 - 10) / 2 + 1 puts it 2
            // pixels below the top.
            const int cy = ownBox.top + (ownBox.Height() - kCheckBoxSide) / 2 + 1;
            checkBox.DrawPng(
                &dc,
                CRect(ownBox.left + kCheckBoxLeft, cy, ownBox.left + kCheckBoxLeft + kCheckBoxSide, cy + kCheckBoxSide),
                shown ? 1 : 0);
        }
        dc.SetTextColor(line.colour);
        dc.DrawText(text, &box, kSingleLineLeft);
        x += dc.GetTextExtent(text).cx + kLegendGap;
    }
    return x;
}

// Appends to the caller's list, so the rectangles of several panes can be gathered in one.
void IndicatorPanePainter::CollectPaneLegendRects(std::vector<CRect>& rects, int pane,
                                                  const LegendEntries& entries) const
{
    if (!m_chart.HasCode() || !m_chart.IsPaneShown(pane)) {
        return;
    }
    for (const LegendEntry& entry : entries) {
        rects.push_back(entry.rect);
    }
}

void IndicatorPanePainter::DrawIndicatorLines(CDC& dc, const IndicatorObject* object, int pane,
                                              const LegendEntries& entries) const
{
    if (!m_chart.HasCode() || !m_chart.IsPaneShown(pane) || !m_chart.HasData() || object == nullptr) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    const IndicatorOutput& output = object->Output();
    std::size_t entry = 1;
    for (int i = 0; i < output.lineCount; ++i) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(i)];
        // The drawn range is the overlap of the line's values, the chart's data and the array's
        // capacity. A line over [5, 100) with capacity 90 on a chart showing [0, 80) is drawn over
        // [5, 80). DrawLine and DrawBoxes index the values without further checks and rely on
        // this.
        const int from = std::max(line.begin, m_chart.FirstDataIndex());
        const int to = std::min({line.end, m_chart.EndDataIndex(), line.capacity});
        if (line.values == nullptr || from >= to) {
            continue;
        }
        // Lines drawn as plain polylines with another series kind have a legend entry but do not
        // count here, so the painter's entry counter matches the legend only up to them.
        const bool counted = !(line.drawStyle == kDrawPolyline && line.kind != kSeriesPlain);
        if (counted) {
            const std::size_t own = entry++;
            if (own < entries.size() && entries[own].lineShown == 0) {
                continue;
            }
        }
        DrawLine(dc, line, object->Name(), pane, from, to);
    }
}

void IndicatorPanePainter::DrawLine(CDC& dc, const IndicatorLine& line, const CString& objectName, int pane, int from,
                                    int to) const
{
    CPen pen(PS_SOLID, 1, line.colour);
    dc.SelectObject(&pen);
    const auto x = [this](int index) { return RoundFloatSnap(static_cast<float>(m_chart.IndexToX(index))); };
    // The row of value 0 is the foot of the sticks and signed bars, so values below zero hang down
    // from it.
    const int zero = Y(0.0, pane);
    switch (line.drawStyle) {
    case kDrawPolyline:
        // Draw style 0 splits by series kind: sticks become boxes, a plain series a connected
        // line, and other kinds draw nothing.
        if (line.kind == kSeriesSticks) {
            DrawBoxes(dc, line, pane, from, to);
        } else if (line.kind == kSeriesPlain) {
            std::vector<POINT> points;
            points.reserve(static_cast<std::size_t>(to - from));
            for (int i = from; i < to; ++i) {
                points.push_back(POINT{x(i), Y(line.values[i], pane)});
            }
            if (pxr9::foundation::IsChartSwitchOn(pxr9::foundation::ChartSwitch::SmoothLines)) {
                CTGraphics().DrawPolyline(dc, points, line.colour);
            } else {
                dc.Polyline(points.data(), static_cast<int>(points.size()));
            }
        }
        break;
    case kDrawSticks:
        // Only style 1 is skipped for these indicators; style 4 enters below this test and is
        // drawn for them too.
        if (IsVolumeLike(objectName)) {
            break; // the chart draws these columns from its own data
        }
        [[fallthrough]];
    case kDrawStickToZero:
        for (int i = from; i < to; ++i) {
            dc.MoveTo(x(i), Y(line.values[i], pane));
            // GDI leaves out the end point of a line, so the stick stops just short of the zero
            // row.
            dc.LineTo(x(i), zero);
        }
        break;
    case kDrawCircles:
        // The empty brush keeps the circles hollow; without it Ellipse would fill them with
        // whatever brush is selected.
        dc.SelectStockObject(NULL_BRUSH);
        for (int i = from; i < to; ++i) {
            const int cx = x(i);
            const int cy = Y(line.values[i], pane);
            dc.Ellipse(cx - 2, cy - 2, cx + 2, cy + 2);
        }
        break;
    case kDrawSignedBars: {
        const double pitch = m_chart.PixelsPerIndex();
        // Bars take half the distance between indices, 4 pixels at a pitch of 8, and shrink to a
        // single pixel below a pitch of 5.
        const int width = pitch >= 5.0 ? static_cast<int>(pitch * 0.5) : 1;
        for (int i = from; i < to; ++i) {
            const int left = static_cast<int>(m_chart.IndexToX(i));
            const int y = Y(line.values[i], pane);
            const int top = std::min(y, zero);
            const int bottom = std::max(y, zero);
            // The extra row keeps a bar visible when its value falls on the zero row. A value of
            // exactly 0 takes the falling colour.
            dc.FillSolidRect(left, top, width, bottom - top + 1, line.values[i] > 0 ? m_palette.rise : m_palette.fall);
        }
        break;
    }
    default:
        break; // styles 2 and 5 draw nothing
    }
}

void IndicatorPanePainter::DrawBoxes(CDC& dc, const IndicatorLine& line, int pane, int from, int to) const
{
    CBrush fill(line.colour);
    // The loose points give one end of each box and the line's value at the same index the other.
    // Their indices are tested one by one, because they come from a separate list and are used to
    // read the values array.
    for (const LooseValue& point : line.points) {
        const int index = point.nIndex;
        if (index < from || index >= to) {
            continue;
        }
        const float width = static_cast<std::size_t>(index) < line.stickWidths.size()
                                ? line.stickWidths[static_cast<std::size_t>(index)]
                                : 0.0f;
        const int pixels = static_cast<int>(width);
        // The box is centred on the index: 5 pixels at x = 100 cover [98, 103). A missing or zero
        // width still gives a box one pixel wide.
        const int left = RoundFloatSnap(static_cast<float>(m_chart.IndexToX(index))) - pixels / 2;
        const int y1 = Y(line.values[index], pane);
        const int y2 = Y(point.value, pane);
        CRect box(left, std::min(y1, y2), left + std::max(pixels, 1), std::max(y1, y2));
        // Equal ends would give an empty rectangle that paints nothing, so it gets one row.
        if (box.Height() == 0) {
            box.bottom = box.top + 1;
        }
        if (!line.hollow) {
            // Boxes one pixel wide or high are drawn as a plain line, since a frame has no inside
            // there. These lines use the pen that DrawLine selected in the line's colour, so
            // DrawBoxes depends on being called from it.
            dc.FillRect(&box, &fill);
        } else if (box.Width() == 1) {
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.left, box.bottom);
        } else if (box.Height() == 1) {
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.right, box.top);
        } else {
            dc.FrameRect(&box, &fill);
        }
    }
}

void IndicatorPanePainter::DrawPaneGrid(CDC& dc, const IndicatorObject* object, int pane,
                                        std::span<const CRect> tags) const
{
    if (!m_chart.HasCode() || !m_chart.IsPaneShown(pane) || !m_chart.HasData()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.valueLabel);
    const CString name = object ? object->Name() : CString();
    const CFormularContent* formula = FindChartFormula(name);
    const int digits = PaneDigitsOf(name, formula, pane, m_chart.GetPriceDigits());
    const double minimum = m_chart.PaneMinimum(pane);
    const double maximum = m_chart.PaneMaximum(pane);
    std::vector<double> values;
    if (pane == 0) {
        // For pane 0 the count is the number of labels, ends included: 5 over 10 to 12 gives 10,
        // 10.5, 11, 11.5 and 12. For the other panes it is the number of steps, which gives one
        // label more. A single label sits at the minimum, which also avoids dividing by zero.
        const int n = m_chart.GridDivisions(0);
        for (int i = 0; i < n; ++i) {
            values.push_back(n > 1 ? minimum + (maximum - minimum) * i / (n - 1) : minimum);
        }
        for (double& value : values) {
            value = std::clamp(SnapToUnits(value, digits), minimum, std::max(minimum, maximum));
        }
    } else {
        values = PaneLabelValues(name, formula, minimum, maximum, m_chart.GridDivisions(pane), digits);
    }
    const int axisLeft = m_chart.GetValueAxisLeft();
    const int axisWidth = m_chart.GetValueAxisWidth();
    for (const double value : values) {
        // The row is taken from the snapped value, so the grid line lies at the value its label is
        // made from.
        const int y = Y(value, pane);
        if (m_palette.gridLines) {
            DrawLineOverBackground(dc, m_chart.GetPlotLeft(), m_chart.GetPlotRight(), y, m_palette.gridLine,
                                   m_palette.background);
        }
        const CString text = FormatPaneValue(object, pane, value);
        const CSize extent = dc.GetTextExtent(text);
        const int top = y - extent.cy / 2;
        const int left = m_palette.axisOnRight ? axisLeft + 3 : axisLeft + axisWidth - 3 - extent.cx;
        // The grid line is already drawn at this point, so a tag suppresses only the label. The
        // rectangle tested is that of the text itself, not the full axis width.
        if (CoveredByTag(CRect(left, top, left + extent.cx, top + extent.cy), tags)) {
            continue;
        }
        if (m_palette.axisOnRight) {
            CRect box(axisLeft + 3, top, axisLeft + axisWidth, top + extent.cy);
            dc.DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
        } else {
            // On a left axis the text ends 3 pixels before the axis's right edge: with the axis at
            // 0, 50 wide, a text of 30 pixels starts at 17, the same left edge the tag test used.
            CRect box(axisLeft, top, axisLeft + axisWidth - 3, top + extent.cy);
            dc.DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP);
        }
    }
}

} // namespace pxr9::intraday
