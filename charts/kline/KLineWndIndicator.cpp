// Drawing of one indicator into a pane of CKLineWnd (layer 0): the active pane's frame, the volume
// or amount columns of "VOL" and "AMOUNT", and every output line by its draw kind or, for draw
// kind 0, by the series kind the formula produced (plain values, segments, chains, boxes, texts,
// coloured segments). Pens and fonts live for one call.

#include "charts/kline/KLineWnd.h"

#include "charts/kline/IndicatorFrame.h"
#include "charts/kline/PaneRange.h"
#include "platform/gui/SavedDC.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigPaths.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "ui/TGraphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using namespace pxr9::kline;

namespace {

// Theme slots of the indicator lines that take the theme's colour: the first six lines each have
// their own, every later line shares the last.
constexpr int kLineColourSlots[] = {72, 73, 74, 75, 76, 77, 80};

// By the bar's close against its open: an outlined rise column, a filled fall column, an outlined
// flat column; a bar whose prices do not compare draws nothing.
void DrawDirectionColumn(CDC& dc, const IndicatorFrame& f, const KLineBar& bar, const CRect& rect, COLORREF fallFill)
{
    if (bar.close < bar.open) {
        dc.FillSolidRect(&rect, fallFill);
        return;
    }
    if (!(bar.close > bar.open) && !(bar.close == bar.open)) {
        return;
    }
    // The DC keeps the pen's drawing attributes by value: the pen may go once the column is drawn.
    CPen pen(PS_SOLID, 1, bar.close > bar.open ? f.palette.riseLine : f.palette.flat);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rect);
}

void DrawVolumeColumns(CDC& dc, const IndicatorFrame& f, bool amount)
{
    for (int i = f.start; i < f.end; ++i) {
        const KLineBar& bar = f.bars[static_cast<std::size_t>(i)];
        DrawDirectionColumn(dc, f, bar, f.Column(i, amount ? bar.amount : bar.volume, 0.0), f.palette.fallFill);
    }
}

void DrawSegments(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    ForEachPair(line, f, b, e, [&](const LooseValue& a, const LooseValue& c) {
        const auto [from, to] = SegmentOfPair(line, f, a, c);
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    });
}

// Lines from the first point on through the rest, in one call.
void DrawThrough(CDC& dc, const std::vector<POINT>& points)
{
    if (points.empty()) {
        return;
    }
    dc.MoveTo(points.front());
    if (points.size() > 1) {
        dc.PolylineTo(points.data() + 1, static_cast<int>(points.size() - 1));
    }
}

void DrawChain(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    std::vector<POINT> points;
    for (const LooseValue& point : line.points) {
        const int i = point.nIndex + f.base;
        if (i >= b && i < e) {
            points.push_back({f.Cx(i), f.Y(point.value)});
        }
    }
    DrawThrough(dc, points);
}

void DrawBoxes(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e, COLORREF colour)
{
    for (const LooseValue& point : line.points) {
        const int i = point.nIndex + f.base;
        if (i < b || i >= e) {
            continue;
        }
        const CRect box = BoxOfPoint(line, f, point);
        if (line.hollow == 0) {
            dc.FillSolidRect(&box, colour);
        } else if (box.Width() == 1) {
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.left, box.bottom);
        } else if (box.Height() == 1) {
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.right, box.top);
        } else {
            dc.SelectStockObject(NULL_BRUSH);
            dc.Rectangle(&box);
        }
    }
}

void DrawTexts(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e, COLORREF colour)
{
    CFont font;
    font.CreateFontIndirect(&f.palette.titleFont);
    dc.SelectObject(&font);
    dc.SetTextColor(colour);
    const CSize extent = dc.GetTextExtent(line.name);
    for (const LooseValue& point : line.points) {
        const int i = point.nIndex + f.base;
        if (i < b || i >= e) {
            continue;
        }
        CRect rect(f.Cx(i), f.Y(point.value), f.Cx(i) + extent.cx, f.Y(point.value) + extent.cy);
        dc.DrawText(line.name, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
}

// The formula icons (DRAWICON): fourteen 15 x 15 pictures side by side in one file.
constexpr int kIconSide = 15;
constexpr int kIconCount = 14;

// The icon a DRAWICON line names: its name's leading digits, 1 .. 14 (1 when it has none).
int IconNumber(const CString& name)
{
    int number = 0;
    for (int k = 0; k < name.GetLength() && name[k] >= L'0' && name[k] <= L'9' && number <= kIconCount; ++k) {
        number = number * 10 + (name[k] - L'0');
    }
    return std::clamp(number, 1, kIconCount);
}

// The line's icon with its top-left corner at each listed point.
void DrawIcons(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    CImageObj icons; // read for this drawing only, as the other painters' pens and fonts are
    icons.SetImage(GetImgDir(0) + L"drawicon.png", kIconCount, CImageObj::kSideBySide, L"png");
    const int state = IconNumber(line.name) - 1;
    for (const LooseValue& point : line.points) {
        const int i = point.nIndex + f.base;
        if (i < b || i >= e) {
            continue;
        }
        const CRect rect(f.Cx(i), f.Y(point.value), f.Cx(i) + kIconSide, f.Y(point.value) + kIconSide);
        icons.DrawPng(&dc, rect, state);
    }
}

void DrawPartLine(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    ForEachPair(line, f, b, e, [&](const LooseValue& a, const LooseValue& c) {
        const auto j = static_cast<std::size_t>(c.nIndex);
        const COLORREF colour = j < line.partColours.size() ? static_cast<COLORREF>(line.partColours[j]) : line.colour;
        CPen pen(PS_SOLID, 1, colour);
        dc.SelectObject(&pen);
        dc.MoveTo(f.Cx(a.nIndex + f.base), f.Y(a.value));
        dc.LineTo(f.Cx(c.nIndex + f.base), f.Y(c.value));
    });
}

// A value per bar, through the bar middles; `smooth` blends the segments in anti-aliased.
void DrawPlain(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e, COLORREF colour, bool smooth)
{
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(e - b));
    for (int i = b; i < e; ++i) {
        points.push_back({f.Cx(i), f.Y(line.values[i - f.base])});
    }
    if (smooth) {
        CTGraphics().DrawPolyline(dc, points, colour);
        return;
    }
    DrawThrough(dc, points);
}

// Draw kind 0: the line as the series kind the formula produced.
void DrawBySeries(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e, COLORREF colour,
                  bool smooth)
{
    switch (line.kind) {
    case kSeriesPlain:
        DrawPlain(dc, line, f, b, e, colour, smooth);
        break;
    case kSeriesSegments:
        DrawSegments(dc, line, f, b, e);
        break;
    case kSeriesPolyline:
        DrawChain(dc, line, f, b, e);
        break;
    case kSeriesSticks:
        DrawBoxes(dc, line, f, b, e, colour);
        break;
    case kSeriesText:
        DrawTexts(dc, line, f, b, e, colour);
        break;
    case kSeriesPartLine:
        DrawPartLine(dc, line, f, b, e);
        break;
    case kSeriesIcons:
        DrawIcons(dc, line, f, b, e);
        break;
    default: // distributions are not drawn here
        break;
    }
}

// Columns from each value down to the pane's drawing bottom, by the bar's direction.
void DrawVolSticks(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    const int bottom = f.geometry.GetPaneDrawBottom(f.pane);
    const COLORREF fallFill = f.palette.VolumeFallFill(); // worked out once, not per column
    for (int i = b; i < e; ++i) {
        CRect column(f.X(i), f.Y(line.values[i - f.base]), f.X(i) + f.geometry.barWidth, bottom);
        DrawDirectionColumn(dc, f, f.bars[static_cast<std::size_t>(i)], column, fallFill);
    }
}

void DrawCircleDots(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    dc.SelectStockObject(NULL_BRUSH);
    for (int i = b; i < e; ++i) {
        const int c = f.Cx(i);
        const int v = f.Y(line.values[i - f.base]);
        dc.Arc(c - 2, v - 2, c + 2, v + 2, c + 2, v + 2, c + 2, v + 2);
    }
}

void DrawLineSticks(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    for (int i = b; i < e; ++i) {
        dc.MoveTo(f.Cx(i), f.Y(line.values[i - f.base]));
        dc.LineTo(f.Cx(i), f.Y(0.0));
    }
}

void DrawColourSticks(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e)
{
    for (int i = b; i < e; ++i) {
        const double value = line.values[i - f.base];
        const CRect column = f.Column(i, value, 0.0);
        dc.FillSolidRect(&column, value > 0 ? f.palette.riseFill : f.palette.fallFill);
    }
}

// One output line over the bars [b, e) by its draw kind; `ownColumns` when the indicator's columns
// are the bars' volume or amount, already drawn; `smooth` when a plain line is drawn anti-aliased.
void DrawIndicatorLine(CDC& dc, const IndicatorLine& line, const IndicatorFrame& f, int b, int e, COLORREF colour,
                       bool ownColumns, bool smooth)
{
    switch (line.drawStyle) {
    case kDrawBySeries:
        DrawBySeries(dc, line, f, b, e, colour, smooth);
        break;
    case kDrawVolStick:
        if (!ownColumns) {
            DrawVolSticks(dc, line, f, b, e);
        }
        break;
    case kDrawCircleDot:
        DrawCircleDots(dc, line, f, b, e);
        break;
    case kDrawLineStick:
        DrawLineSticks(dc, line, f, b, e);
        break;
    case kDrawColourStick:
        DrawColourSticks(dc, line, f, b, e);
        break;
    default: // the other draw kinds have no drawing of their own
        break;
    }
}

} // namespace

COLORREF CKLineWnd::LineColour(const IndicatorLine& line, int index)
{
    if (line.colour != IndicatorLine::kThemeColour) {
        return line.colour;
    }
    const std::size_t position =
        std::min(static_cast<std::size_t>(std::max(index, 0)), std::size(kLineColourSlots) - 1);
    return CColorManager::GetInstance()->GetColor(kLineColourSlots[position]);
}

void CKLineWnd::DrawActivePaneFrame(CDC& dc, int pane) const
{
    CPen framePen(PS_SOLID, 1, m_palette.AxisLineColour());
    dc.SelectObject(&framePen);
    dc.SelectStockObject(NULL_BRUSH);
    const int top = m_geometry.GetPaneTop(pane);
    dc.Rectangle(0, top, m_geometry.width, top + m_geometry.panes[static_cast<std::size_t>(pane)].height);
}

void CKLineWnd::DrawIndicator(CDC& dc, const IndicatorObject& indicator, int pane, int ordinal) const
{
    const auto paneIndex = static_cast<std::size_t>(pane);
    if (!m_bHasCode || m_nBarCount < 1 || pane < 0 || pane >= kPaneCount || !m_geometry.panes[paneIndex].shown) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    const int first = m_geometry.firstShown;
    const int marker = m_paneStates[paneIndex].marker;
    const IndicatorFrame f = FrameOf(pane, marker >= 1 && marker < m_nBarCount ? first + marker : first);

    if (pane == m_nActivePane && m_geometry.panes[2].shown) {
        DrawActivePaneFrame(dc, pane);
    }
    const bool ownColumns = indicator.Name() == L"VOL" || indicator.Name() == L"AMOUNT";
    if (ownColumns) {
        DrawVolumeColumns(dc, f, indicator.Name() == L"AMOUNT");
    }
    const IndicatorOutput& output = indicator.Output();
    int titled = 0;
    for (int index = 0; index < output.lineCount; ++index) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
        if (line.kind == kSeriesPlain && !TitleFlagsOf(pane, ordinal, indicator, ++titled).toggled) {
            continue; // turned off at its title button
        }
        const int b = std::max(f.start, line.begin + f.base);
        const int e = std::min(f.end, line.end + f.base);
        if (line.values == nullptr || b >= e) {
            continue;
        }
        const COLORREF colour = LineColour(line, index);
        CPen pen(line.IsDotted() ? PS_DOT : PS_SOLID, line.PenWidth(), colour);
        dc.SelectObject(&pen);
        // Only one-pixel lines are smoothed, and not while the time strip is dragged (every move
        // repaints).
        const bool smooth = m_palette.smoothLines && line.PenWidth() <= 1 && !line.IsDotted() && m_bStripDrag == 0;
        DrawIndicatorLine(dc, line, f, b, e, colour, ownColumns, smooth);
    }
}
