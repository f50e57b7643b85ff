// Painting of CKLineWnd: layer 0 carries what changes with the data (background, time axis, bars,
// indicators, the indicator panes' axes), layer 2 what follows the price and the mouse (price
// lines and tag, the main pane's axis and grid, title rows, cross-hair). Painters create their
// pens, brushes and fonts for one call; only the layers keep what was drawn.

#include "charts/kline/KLineWnd.h"

#include "charts/kline/PaneRange.h"
#include "foundation/ColorManager.h"
#include "marketdata/CivilTime.h"
#include "marketdata/PriceText.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace pxr9::kline;

namespace {

constexpr const wchar_t* kStyleCaptions[] = {L"K", L"BAR", L"TWR", L"OPEN", L"CLOSE", L"HIGH", L"LOW"};
// Theme slots of the indicator lines that take the theme's colour, by line position.
constexpr int kLineColourSlots[] = {72, 73, 74, 75, 76, 77, 80};
constexpr int kTimeLabelSpacing = 90; // pixels between time labels at least
constexpr int kTitleGap = 10;

// Restores the DC's pen, brush, font and modes when a painter returns.
class SavedDC final
{
public:
    explicit SavedDC(CDC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
    ~SavedDC() { m_dc.RestoreDC(m_saved); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    CDC& m_dc;
    int m_saved;
};

// A price of the main pane ("---" for the feed's no-value marker).
CString FormatValue(int digits, double value)
{
    return FormatFloatPrice(digits, static_cast<float>(value), true);
}

// A value of an indicator pane: any number, zero included.
CString FormatIndicatorNumber(int digits, double value)
{
    CString text;
    text.Format(L"%.*f", digits, value);
    return text;
}

} // namespace

void CKLineWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    if (layerId == 0) {
        PaintData(*pDC);
    } else if (layerId == 2) {
        PaintLive(*pDC);
    }
}

void CKLineWnd::PaintData(CDC& dc)
{
    DrawBackground(dc);
    DrawTimeAxis(dc);
    if (m_geometry.panes[0].shown) {
        DrawBars(dc);
        int ordinal = 0;
        for (const auto& indicator : m_mainIndicators) {
            DrawIndicatorLines(dc, *indicator, 0, ordinal++);
        }
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (!m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            continue;
        }
        DrawValueAxis(dc, pane);
        if (const IndicatorObject* indicator = PaneIndicator(pane)) {
            DrawIndicatorLines(dc, *indicator, pane, 0);
        }
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            m_paneStates[static_cast<std::size_t>(pane)].marker = -2;
        }
    }
}

void CKLineWnd::PaintLive(CDC& dc)
{
    DrawPriceLines(dc);
    DrawValueAxis(dc, 0);
    DrawLastPriceTag(dc);
    DrawTitles(dc);
    DrawCrossHair(dc);
}

void CKLineWnd::DrawBackground(CDC& dc) const
{
    dc.FillSolidRect(0, 0, m_geometry.width, m_geometry.height, m_palette.background);
}

int CKLineWnd::BarY(float price) const
{
    return RoundPixel(PriceToY(price, 0));
}

// --- Bars ---------------------------------------------------------------------------------------

void CKLineWnd::DrawBars(CDC& dc)
{
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1) {
        return;
    }
    SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    const int first = m_geometry.firstShown;
    const int last = first + m_nBarCount - 1;
    const int marker = m_paneStates[0].marker;
    int start = first;
    TowerStepper tower;
    bool firstBar = true;
    if (marker >= 1 && first + marker <= last) {
        start = first + marker;
        firstBar = false;
        tower.Restore(m_savedTower);
    }

    CPen linePen(PS_SOLID, 1, m_palette.linePen);
    const bool lineStyle = m_nKLineStyle >= kStyleOpenLine;
    if (lineStyle) {
        dc.SelectObject(&linePen);
    }
    const auto linePrice = [this](const KLineBar& bar) {
        switch (m_nKLineStyle) {
        case kStyleOpenLine:
            return bar.open;
        case kStyleCloseLine:
            return bar.close;
        case kStyleHighLine:
            return std::max(bar.close, bar.high);
        default:
            return std::min(bar.close, bar.low);
        }
    };
    const int halfWidth = m_geometry.barWidth / 2;
    if (lineStyle && !firstBar) {
        const KLineBar& previous = m_bars.bars[static_cast<std::size_t>(start - 1)];
        dc.MoveTo(m_geometry.IndexToX(start - 1) + halfWidth, BarY(linePrice(previous)));
    }

    for (int i = start; i <= last; ++i) {
        const KLineBar& bar = m_bars.bars[static_cast<std::size_t>(i)];
        const int x = m_geometry.IndexToX(i);
        switch (m_nKLineStyle) {
        case kStyleCandles:
            DrawCandle(dc, bar, x);
            break;
        case kStyleBars:
            DrawOhlcBar(dc, bar, x);
            break;
        case kStyleTower:
            if (i == last - 1) {
                m_savedTower = tower.State();
            }
            DrawTowerBlock(dc, tower.Step(bar.open, bar.close, firstBar), x);
            break;
        default: {
            const int cx = x + halfWidth;
            const int y = BarY(linePrice(bar));
            if (firstBar) {
                dc.MoveTo(cx, y);
            } else {
                dc.LineTo(cx, y);
            }
            break;
        }
        }
        firstBar = false;
    }
}

void CKLineWnd::DrawCandle(CDC& dc, const KLineBar& bar, int x) const
{
    const int w = m_geometry.barWidth;
    const int cx = x + w / 2;
    const int yOpen = BarY(bar.open);
    const int yClose = BarY(bar.close);
    const int yTop = BarY(std::max(bar.close, bar.high));
    const int yBottom = BarY(std::min(bar.close, bar.low));
    SavedDC saved(dc);
    dc.SelectStockObject(NULL_BRUSH);
    CRect body(x, yOpen, x + w, yClose);
    NormalizeRect(body);
    body.bottom += 1;

    if (bar.close > bar.open) {
        CPen pen(PS_SOLID, 1, m_palette.riseLine);
        dc.SelectObject(&pen);
        if (m_palette.riseFilled) {
            dc.FillSolidRect(&body, m_palette.riseFill);
        } else {
            dc.Rectangle(&body);
        }
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yClose);
        dc.MoveTo(cx, yOpen);
        dc.LineTo(cx, yBottom);
    } else if (bar.close == bar.open) {
        CPen pen(PS_SOLID, 1, m_palette.FlatPen());
        dc.SelectObject(&pen);
        dc.MoveTo(x, yClose);
        dc.LineTo(x + w, yClose);
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yClose);
        dc.MoveTo(cx, yOpen);
        dc.LineTo(cx, yBottom);
    } else if (bar.close < bar.open) {
        CPen pen(PS_SOLID, 1, m_palette.fallLine);
        dc.SelectObject(&pen);
        if (m_palette.fallHollow) {
            dc.Rectangle(&body);
        } else {
            dc.FillSolidRect(&body, m_palette.fallFill);
        }
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yOpen);
        dc.MoveTo(cx, yClose);
        dc.LineTo(cx, yBottom);
    }
}

void CKLineWnd::DrawOhlcBar(CDC& dc, const KLineBar& bar, int x) const
{
    COLORREF colour = 0;
    if (bar.close > bar.open) {
        colour = m_palette.riseLine;
    } else if (bar.close == bar.open) {
        colour = m_palette.FlatPen();
    } else if (bar.close < bar.open) {
        colour = m_palette.fallLine;
    } else {
        return; // a price that compares with nothing
    }
    const int w = m_geometry.barWidth;
    const int cx = x + w / 2;
    SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(cx, BarY(std::max(bar.close, bar.high)));
    dc.LineTo(cx, BarY(std::min(bar.close, bar.low)));
    dc.MoveTo(x, BarY(bar.open));
    dc.LineTo(cx, BarY(bar.open));
    dc.MoveTo(cx, BarY(bar.close));
    dc.LineTo(x + w - 1, BarY(bar.close));
}

void CKLineWnd::DrawTowerBlock(CDC& dc, const TowerBlock& block, int x) const
{
    const int w = m_geometry.barWidth;
    const int yAnchor = BarY(static_cast<float>(block.anchor));
    const int yClose = BarY(static_cast<float>(block.close));
    const auto fill = [&dc, x, w](int y0, int y1, COLORREF colour) {
        CRect rect(x, y0, x + w, y1);
        NormalizeRect(rect);
        rect.bottom += 1;
        dc.FillSolidRect(&rect, colour);
    };
    // Moves a part's end at the shared edge one pixel toward the part's other end.
    const auto inward = [](int edge, int other) { return edge + (other > edge ? 1 : other < edge ? -1 : 0); };
    const int yTurn = BarY(static_cast<float>(block.turn));
    switch (block.kind) {
    case TowerBlockKind::Rising:
        fill(yAnchor, yClose, m_palette.riseFill);
        break;
    case TowerBlockKind::Falling:
        fill(yAnchor, yClose, m_palette.fallFill);
        break;
    case TowerBlockKind::TurnDown:
        fill(yAnchor, block.edge == 1 ? inward(yTurn, yAnchor) : yTurn, m_palette.riseFill);
        fill(block.edge == 0 ? inward(yTurn, yClose) : yTurn, yClose, m_palette.fallFill);
        break;
    case TowerBlockKind::TurnUp:
        fill(yAnchor, block.edge == 0 ? inward(yTurn, yAnchor) : yTurn, m_palette.fallFill);
        fill(block.edge == 1 ? inward(yTurn, yClose) : yTurn, yClose, m_palette.riseFill);
        break;
    }
}

// --- Indicators ---------------------------------------------------------------------------------

void CKLineWnd::DrawIndicatorLines(CDC& dc, const IndicatorObject& indicator, int pane, int ordinal) const
{
    const IndicatorOutput& output = indicator.Output();
    if (m_nBarCount < 1 || output.lineCount <= 0) {
        return;
    }
    SavedDC saved(dc);
    const int first = m_geometry.firstShown;
    const int end = first + m_nBarCount;
    const int halfWidth = m_geometry.barWidth / 2;
    const float base = ShownBar(0).open;
    const auto valueY = [&](double value) {
        return RoundPixel(static_cast<float>(m_geometry.ValueToY(
            static_cast<float>(m_geometry.PriceToValue(static_cast<float>(value), pane, base)), pane)));
    };
    for (int index = 0; index < output.lineCount; ++index) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
        if (line.kind != kSeriesPlain || line.values == nullptr) {
            continue;
        }
        const COLORREF colour =
            line.colour == IndicatorLine::kThemeColour
                ? CColorManager::GetInstance()->GetColor(
                      kLineColourSlots[static_cast<std::size_t>((index + ordinal) % std::size(kLineColourSlots))])
                : line.colour;
        CPen pen(PS_SOLID, std::max(1, line.lineWidth), colour);
        dc.SelectObject(&pen);
        const int from = std::max(line.begin + m_nIndicatorBase, first);
        const int to = std::min(line.end + m_nIndicatorBase, end);
        bool started = false;
        for (int i = from; i < to; ++i) {
            const double value = line.values[i - m_nIndicatorBase];
            const int x = m_geometry.IndexToX(i);
            switch (line.drawStyle) {
            case 1: { // columns from the pane's bottom, coloured by the bar's direction
                const KLineBar& bar = m_bars.bars[static_cast<std::size_t>(i)];
                CRect column(x, valueY(value), x + m_geometry.barWidth, m_geometry.GetPaneDrawBottom(pane));
                NormalizeRect(column);
                column.bottom += 1;
                dc.FillSolidRect(&column, bar.close >= bar.open ? m_palette.riseFill : m_palette.fallFill);
                break;
            }
            case 4:
            case 6: { // sticks from zero, coloured by sign
                CPen stick(PS_SOLID, 1, value >= 0 ? m_palette.riseLine : m_palette.fallLine);
                dc.SelectObject(&stick);
                dc.MoveTo(x + halfWidth, valueY(0.0));
                dc.LineTo(x + halfWidth, valueY(value));
                dc.SelectObject(&pen);
                break;
            }
            default:
                if (started) {
                    dc.LineTo(x + halfWidth, valueY(value));
                } else {
                    dc.MoveTo(x + halfWidth, valueY(value));
                    started = true;
                }
                break;
            }
        }
    }
}

// --- Axes ---------------------------------------------------------------------------------------

void CKLineWnd::DrawGridLineUnder(CDC& dc, int x0, int x1, int y, COLORREF colour, bool dashed) const
{
    // Only pixels that still show the background take the line, so it never covers what was drawn.
    for (int x = x0; x < x1; ++x) {
        if (dashed && (x - x0) % 6 >= 3) {
            continue;
        }
        if (dc.GetPixel(x, y) == m_palette.background) {
            dc.SetPixel(x, y, colour);
        }
    }
}

void CKLineWnd::DrawValueAxis(CDC& dc, int pane) const
{
    const PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    if (!m_bHasCode || !geometry.shown || m_nBarCount < 1) {
        return;
    }
    SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.axisText);
    CPen tickPen(PS_DOT, 1, m_palette.GridColour());
    dc.SelectObject(&tickPen);
    const int digits = GetPaneDigits(pane);
    const ChartPaneState& state = m_paneStates[static_cast<std::size_t>(pane)];

    std::vector<double> values;
    if (pane == 0) {
        for (int g = 0; g < state.gridLineCount; ++g) {
            values.push_back(state.firstGridValue + g * state.gridStep);
        }
    } else {
        const int n = std::max(2, state.gridLineCount);
        for (int g = 0; g < n; ++g) {
            values.push_back(geometry.minimum + g * (geometry.maximum - geometry.minimum) / (n - 1));
        }
    }
    const float scale = DecimalScale(digits);
    const int textHeight = dc.GetTextExtent(CString(L"8")).cy;
    const int gridRight = m_geometry.axisOnRight ? m_geometry.width - m_geometry.axisWidth - 1 : m_geometry.width;
    for (double value : values) {
        value = RoundPixel(static_cast<float>(value) * scale) / scale;
        if (value > geometry.maximum) {
            value = geometry.maximum;
        } else if (value < geometry.minimum) {
            if (pane == 0) {
                continue;
            }
            value = geometry.minimum;
        }
        const int y = RoundPixel(static_cast<float>(m_geometry.ValueToY(static_cast<float>(value), pane)));
        if (m_palette.gridLines) {
            DrawGridLineUnder(dc, m_geometry.GetPlotLeft(), gridRight, y, m_palette.GridColour(), false);
            if (m_geometry.axisOnRight) {
                dc.MoveTo(m_geometry.GetAxisLeft(), y);
                dc.LineTo(m_geometry.GetAxisLeft() + 4, y);
            } else {
                dc.MoveTo(m_geometry.GetAxisRight() - 4, y);
                dc.LineTo(m_geometry.GetAxisRight(), y);
            }
        }
        CString text;
        if (pane == 0 && m_geometry.coordinateType == kCoordinatePercent) {
            text.Format(L"%.2f", value);
            text.TrimRight(L'0');
            text.TrimRight(L'.');
            text += L"%";
        } else {
            text = pane == 0 ? FormatValue(digits, value) : FormatIndicatorNumber(digits, value);
        }
        CRect rect = m_geometry.axisOnRight
                         ? CRect(m_geometry.GetAxisLeft() + 7, y - textHeight / 2,
                                 m_geometry.GetAxisLeft() + m_geometry.axisWidth, y - textHeight / 2 + textHeight)
                         : CRect(0, y - textHeight / 2, m_geometry.axisWidth - 7, y - textHeight / 2 + textHeight);
        dc.DrawText(text, &rect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | (m_geometry.axisOnRight ? DT_LEFT : DT_RIGHT));
    }
}

void CKLineWnd::DrawTimeAxis(CDC& dc) const
{
    if (!m_bHasCode || m_nBarCount < 1 || !m_geometry.panes[0].shown) {
        return;
    }
    SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.axisText);
    CPen pen(PS_SOLID, 1, m_palette.GridColour());
    dc.SelectObject(&pen);
    const int top = m_geometry.timeStripTop;
    dc.MoveTo(m_geometry.GetPlotLeft(), top);
    dc.LineTo(m_geometry.GetPlotRight(), top);
    const bool intraday =
        m_nKLineType != 5 && m_nKLineType != 6 && m_nKLineType != 7 && m_nKLineType != 8 && m_nKLineType != 15;
    const int step = std::max(1, (kTimeLabelSpacing + m_geometry.BarSlot() - 1) / m_geometry.BarSlot());
    for (int offset = 0; offset < m_nBarCount; offset += step) {
        const std::int64_t time = ShownBarTime(offset);
        const std::int64_t local = time + pxr9::marketdata::LocalOffsetAt(time);
        const pxr9::marketdata::CivilDate date = pxr9::marketdata::UtcDateOf(local);
        CString text;
        if (intraday) {
            text.Format(L"%02d/%02d %02d:%02d", date.month, date.day, pxr9::marketdata::LocalHourOf(time),
                        pxr9::marketdata::LocalMinuteOf(time));
        } else {
            text.Format(L"%04d/%02d/%02d", date.year, date.month, date.day);
        }
        const int x = m_geometry.IndexToX(m_geometry.firstShown + offset) + m_geometry.barWidth / 2;
        dc.MoveTo(x, top);
        dc.LineTo(x, top + 4);
        CRect rect(x + 2, top + 1, x + kTimeLabelSpacing, top + kTimeStripHeight);
        dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
}

// --- What follows the price ----------------------------------------------------------------------

void CKLineWnd::DrawPriceLines(CDC& dc) const
{
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1 || !ShowsNewest() || !HasQuotePrice()) {
        return;
    }
    const int y = BarY(m_quote.quote.fPrice);
    DrawGridLineUnder(dc, m_geometry.GetPlotLeft(), m_geometry.GetPlotRight(), y, m_palette.priceLine, true);
}

void CKLineWnd::DrawLastPriceTag(CDC& dc) const
{
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1 || !ShowsNewest() || !HasQuotePrice()) {
        return;
    }
    SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    const CString text = FormatFloatPrice(m_nDigits, m_quote.quote.fPrice, false);
    const CSize extent = dc.GetTextExtent(text);
    const int y = BarY(m_quote.quote.fPrice);
    int left = 0;
    int top = y - extent.cy;
    if (m_geometry.axisOnRight && m_palette.rightEdgeLabel) {
        left = m_geometry.GetAxisLeft() + 7;
        top = y - extent.cy + extent.cy / 2;
    } else if (m_geometry.axisOnRight) {
        left = m_geometry.GetPlotLeft();
    } else if (m_palette.rightEdgeLabel) {
        left = m_geometry.GetPlotRight() - extent.cx;
    } else {
        left = m_geometry.GetAxisRight() - extent.cx - 7;
    }
    const int paneTop = m_geometry.GetPaneTop(0);
    top = std::max(top, paneTop + kPlotTopOffset);
    top = std::min(top, paneTop + m_geometry.panes[0].height - 9 - extent.cy);
    CRect tag(left, top, left + extent.cx + 5, top + extent.cy);
    CPen pen(PS_SOLID, 1, m_palette.tagFrame);
    CBrush brush(m_palette.TagFill());
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.RoundRect(&tag, CPoint(2, 2));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.tagText);
    dc.DrawText(text, &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int CKLineWnd::TitleValueIndex() const
{
    const int last = m_geometry.firstShown + m_nBarCount - 1;
    if (!m_bCrossHair) {
        return last;
    }
    const int index = m_geometry.XToIndex(m_nMouseX);
    return index < m_geometry.firstShown || index > last ? last : index;
}

void CKLineWnd::DrawTitles(CDC& dc) const
{
    if (!m_bHasCode) {
        return;
    }
    SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.titleFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int valueIndex = m_nBarCount > 0 ? TitleValueIndex() : -1;
    const auto drawRow = [&](int pane, const std::vector<const IndicatorObject*>& indicators, const wchar_t* caption) {
        int x = m_geometry.GetPlotLeft();
        const int top = m_geometry.GetPaneTop(pane);
        const auto put = [&](const CString& text, COLORREF colour) {
            CRect rect(x, top, m_geometry.GetPlotRight(), top + kTitleRowHeight);
            dc.SetTextColor(colour);
            dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER);
            x += dc.GetTextExtent(text).cx + kTitleGap;
        };
        if (caption) {
            put(caption, m_palette.axisText);
        }
        for (const IndicatorObject* indicator : indicators) {
            put(indicator->Name(), m_palette.axisText);
            const IndicatorOutput& output = indicator->Output();
            for (int index = 0; index < output.lineCount; ++index) {
                const IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
                if (line.kind != kSeriesPlain) {
                    continue;
                }
                CString name = line.name;
                name.MakeUpper();
                CString text = name;
                const int lineIndex = valueIndex - m_nIndicatorBase;
                if (line.values && lineIndex >= line.begin && lineIndex < line.end) {
                    text.Format(L"%s:%s", name.GetString(),
                                FormatIndicatorNumber(GetPaneDigits(pane), line.values[lineIndex]).GetString());
                }
                put(text, line.colour == IndicatorLine::kThemeColour ? m_palette.axisText : line.colour);
            }
        }
    };
    if (m_geometry.panes[0].shown) {
        std::vector<const IndicatorObject*> main;
        for (const auto& indicator : m_mainIndicators) {
            main.push_back(indicator.get());
        }
        drawRow(0, main, kStyleCaptions[std::clamp(m_nKLineStyle, 0, 6)]);
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        const IndicatorObject* indicator = PaneIndicator(pane);
        if (indicator && m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            drawRow(pane, {indicator}, nullptr);
        }
    }
}

void CKLineWnd::DrawCrossHair(CDC& dc) const
{
    int pane = -1;
    int part = -1;
    if (!m_bCrossHair || !m_bMouseInside || m_nBarCount < 1 || !m_geometry.HitTest(m_nMouseX, m_nMouseY, pane, part) ||
        part != kPartPlot) {
        return;
    }
    SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, m_palette.axisText);
    dc.SelectObject(&pen);
    const int index =
        std::clamp(m_geometry.XToIndex(m_nMouseX), m_geometry.firstShown, m_geometry.firstShown + m_nBarCount - 1);
    const int x = m_geometry.IndexToX(index) + m_geometry.barWidth / 2;
    dc.MoveTo(x, 0);
    dc.LineTo(x, m_geometry.height);
    dc.MoveTo(m_geometry.GetPlotLeft(), m_nMouseY);
    dc.LineTo(m_geometry.GetPlotRight(), m_nMouseY);
    // The value under the cursor on the axis.
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    const float value = m_geometry.YToValue(m_nMouseY, pane);
    const float price = pane == 0 ? static_cast<float>(m_geometry.ValueToPrice(value, 0, ShownBar(0).open)) : value;
    const CString text = FormatValue(GetPaneDigits(pane), price);
    const CSize extent = dc.GetTextExtent(text);
    CRect label(m_geometry.GetAxisLeft() + 1, m_nMouseY - extent.cy / 2, m_geometry.GetAxisRight(),
                m_nMouseY - extent.cy / 2 + extent.cy);
    dc.FillSolidRect(&label, m_palette.TagFill());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.background);
    dc.DrawText(text, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
