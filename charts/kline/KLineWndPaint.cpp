// Painting of CKLineWnd: layer 0 carries what changes with the data (background, time axis, bars,
// indicators, the indicator panes' axes), layer 2 what follows the price and the mouse (price
// lines and tag, the main pane's axis and grid, title rows, cross-hair). Painters create their
// pens, brushes and fonts for one call; only the layers keep what was drawn.

#include "charts/kline/KLineWnd.h"

#include "charts/drawing/PriceTagLayout.h"

#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/kline/HighLowMarks.h"
#include "charts/kline/OverlayBars.h"
#include "charts/kline/PaneRange.h"
#include "platform/gui/SavedDC.h"
#include "charts/kline/TimeAxisLayout.h"
#include "charts/kline/TradeLineOverlay.h"
#include "foundation/ChartSwitches.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigPaths.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/PriceText.h"
#include "marketdata/SymbolNameMode.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClipVisibility.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/Pen.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace pxr9::kline;
using pxr9::intraday::DrawLineOverBackground;
using pxr9::marketdata::CurrentNameMode;
using pxr9::marketdata::SymbolNameForMode;

namespace {

// Indexed by m_nKLineStyle, which LayoutTitleRow clamps to 0..6. The order must therefore follow
// the style values, and a new style needs both an entry here and a wider clamp.
constexpr const wchar_t* kStyleCaptions[] = {L"K", L"BAR", L"TWR", L"OPEN", L"CLOSE", L"HIGH", L"LOW"};
constexpr int kTitleGap = 10;
constexpr int kTitleInkMargin = 2;     // pixels a glyph may stand beyond its advance
constexpr int kTitleRowOverhang = 2;   // pixels a title's text may stand above and below its row
constexpr int kExRightsMarkWidth = 16; // the ex-rights arrows under the bars
constexpr int kExRightsMarkHeight = 13;
constexpr int kLabelGap = 7;               // between the value axis's edge and its texts
constexpr int kTagPadding = 5;             // added to the right of a label's text
constexpr UINT kSundayText = 20524;        // weekday names: 20524 + 4 x weekday
constexpr UINT kOverlayLegendText = 20784; // heads the overlays' names in the main title row
constexpr int kLineButtonWidth = 100;      // a title row's line button, at least
constexpr int kCheckBoxSpace = 14;         // the line button's check box before its text

// A price of the main pane ("---" for the feed's no-value marker).
CString FormatValue(int digits, double value)
{
    // The value is narrowed to float first, because the formatter works on the price type the bars
    // use.
    return FormatFloatPrice(digits, static_cast<float>(value), true);
}

// A memory DC with the font for measuring texts outside the paint pass, as the layers measure
// them (their pixels are not needed, so no layer is asked for them); empty without a host.
class MeasuringDC final
{
public:
    // The DC is made compatible with the screen and gets no bitmap, which is enough for text
    // extents. The caller passes the font the painter uses, or the measured boxes will not match
    // the drawn ones.
    MeasuringDC(const CVirtualScreen* screen, const LOGFONTW& logFont) : m_hasHost(screen != nullptr)
    {
        if (m_hasHost) {
            m_dc.CreateCompatibleDC(nullptr);
            m_font.CreateFontIndirect(&logFont);
            m_dc.SelectObject(&m_font);
        }
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;

    // Null without a host, so each caller tests it before measuring.
    [[nodiscard]] CDC* Get() { return m_hasHost ? &m_dc : nullptr; }

private:
    bool m_hasHost;
    // Declared before m_dc on purpose: members are destroyed in reverse order, so the DC goes
    // first and the font is no longer selected when it is deleted.
    CFont m_font;
    CDC m_dc;
};

// A label box: rounded, framed and filled, its text centred.
void DrawLabelBox(CDC& dc, const CRect& box, const CString& text, COLORREF frame, COLORREF fill, COLORREF textColour)
{
    // Pen, brush and text colour are left changed on the DC. Font and background mode come from
    // the caller, which brackets the call with a SavedDC.
    CPen pen(PS_SOLID, 1, frame);
    CBrush brush(fill);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.RoundRect(&box, CPoint(2, 2));
    dc.SetTextColor(textColour);
    // DrawText takes a writable rectangle, and the box is const.
    CRect textRect = box;
    dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

void CKLineWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    // Layer 1 holds the lines drawn by the user and, over them, the trade lines. Layer -1 holds
    // the feedback while something is being drawn. Any other id paints nothing.
    if (layerId == 0) {
        PaintData(*pDC);
    } else if (layerId == 1) {
        PaintDrawnLines(*pDC);
        if (m_pTradeLines != nullptr && m_bHasCode) {
            m_pTradeLines->Paint(*pDC);
        }
    } else if (layerId == 2) {
        PaintLive(*pDC);
    } else if (layerId == -1) {
        PaintDrawingFeedback(*pDC);
    }
}

bool CKLineWnd::DrawsTradeLines() const
{
    // Asked by DrawsOnLayer and GetLayerInk, so that both judge the trade lines by the same test.
    return m_pTradeLines != nullptr && m_bHasCode && !m_pTradeLines->PaintsNothing();
}

BOOL CKLineWnd::DrawsOnLayer(int layerId) const
{
    // These answers must agree with OnPaint: a layer reported as empty here must be one on which
    // it would draw nothing. Layers 0 and 2 are reported as drawn without a closer look.
    if (layerId == -1) {
        return PaintsDrawingFeedback() ? TRUE : FALSE;
    }
    if (layerId != 1) {
        return TRUE;
    }
    return DrawsTradeLines() || DrawsDrawnLines() ? TRUE : FALSE;
}

BOOL CKLineWnd::GetLayerInk(int layerId, std::vector<CRect>& rects) const
{
    // Layer 2 only, and only while nothing that follows the mouse or the trade lines is drawn
    // there: those may stand anywhere.
    int pane = -1;
    // FALSE means the ink cannot be bounded. Cross-hair labels, cross-hair lines and the info
    // window all need CrossHairPane to hold, so past this test none of them is drawn and none has
    // to be listed below.
    if (layerId != 2 || CrossHairPane(pane) || DrawsTradeLines()) {
        return FALSE;
    }
    constexpr int kInkMargin = 2; // glyphs and rounded frames may stand a little past their boxes
    // The main pane's value axis over the whole height (a label may stand past the pane), and the
    // rows of its grid lines.
    const int axisLeft = m_geometry.axisOnRight ? m_geometry.GetAxisLeft() : 0;
    const int axisRight = m_geometry.axisOnRight ? m_geometry.width : m_geometry.GetAxisRight();
    rects.emplace_back(axisLeft - kInkMargin, 0, axisRight + kInkMargin, m_geometry.height);
    // The conditions under which DrawValueAxis draws the main pane's grid. Both take the rows from
    // ValueAxisLevels, so the strips listed here are the lines drawn there.
    if (m_bHasCode && m_nBarCount >= 1 && m_geometry.panes[0].shown && m_palette.gridLines) {
        for (const AxisLevel& level : ValueAxisLevels(0)) {
            rects.emplace_back(0, level.y, m_geometry.width, level.y + 1);
        }
    }
    // The price lines and tags, the title rows, the selection's edges and the loading animation.
    std::vector<CRect> live;
    // Every source of live ink in PaintLive needs a counterpart in this list. Whatever is added to
    // that painter and not here would lie outside the reported area.
    CollectQuoteRects(live);
    CollectTitleRects(live);
    CollectSelectionRectEdges(live);
    if (IsLoading()) {
        live.push_back(LoadingRect());
    }
    // Taken by value because it is widened before it is stored: 10, 20, 30, 40 becomes 8, 18, 32,
    // 42.
    for (CRect rect : live) {
        rect.InflateRect(kInkMargin, kInkMargin);
        rects.push_back(rect);
    }
    return TRUE;
}

void CKLineWnd::PaintData(CDC& dc)
{
    // The background covers the whole window, so it has to come first. Reference lines then lie
    // under the bars, and the high and low marks over them.
    DrawBackground(dc);
    DrawTimeAxis(dc);
    if (m_geometry.panes[0].shown) {
        DrawReferenceLines(dc);
        DrawBars(dc);
        DrawHighLowMarks(dc);
        // Overlays take the place of the main indicators, which are not drawn while there is at
        // least one overlay. LayoutTitleRow makes the same choice for the names.
        if (m_overlays.empty()) {
            // The ordinal is the indicator's position in m_mainIndicators. The title row counts
            // the same way, so a line's toggle is found under the same number in both.
            int ordinal = 0;
            for (const auto& indicator : m_mainIndicators) {
                DrawIndicator(dc, *indicator, 0, ordinal++);
            }
        } else {
            DrawOverlayBars(dc);
        }
        DrawExRightsMarks(dc);
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (!m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            continue;
        }
        DrawValueAxis(dc, pane);
        if (const IndicatorObject* indicator = PaneIndicator(pane)) {
            DrawIndicator(dc, *indicator, pane, 0);
        }
    }
    // The selection squares come after all panes are drawn, so no bar or curve covers them.
    DrawOverlayMarkers(dc);
    DrawIndicatorMarkers(dc);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            // DrawBars resumes in the middle only from a marker of 1 or more. With -2 the next
            // pass starts at the first shown bar again, unless the marker has been set in between.
            m_paneStates[static_cast<std::size_t>(pane)].marker = -2;
        }
    }
}

void CKLineWnd::PaintLive(CDC& dc)
{
    // The order decides what covers what. The price lines go under the axis and its tags, the
    // title rows under the cross-hair and the info window, and the loading picture lies over all
    // of it.
    DrawPriceLines(dc);
    DrawValueAxis(dc, 0);
    DrawLastPriceTag(dc);
    DrawBidAskTags(dc);
    if (m_pTradeLines != nullptr && m_bHasCode) {
        m_pTradeLines->PaintPriceTags(dc);
        m_pTradeLines->PaintDragFeedback(dc);
    }
    DrawTitles(dc);
    DrawCrossHairLabels(dc);
    DrawCrossHairLines(dc);
    DrawInfoWindow(dc);
    DrawSelectionRect(dc);
    DrawLoadingAnimation(dc);
}

void CKLineWnd::DrawBackground(CDC& dc) const
{
    dc.FillSolidRect(0, 0, m_geometry.width, m_geometry.height, m_palette.background);
}

int CKLineWnd::BarY(float price) const
{
    return RoundPixel(PriceToY(price, 0));
}

int CKLineWnd::BarY(float price, const BarLook& look) const
{
    // Same as the other BarY except for the base: it comes from the look, so that an overlay's
    // bars are scaled by the overlay's own starting price.
    return RoundPixel(static_cast<float>(
        m_geometry.ValueToY(static_cast<float>(m_geometry.PriceToValue(price, 0, look.percentBase)), 0)));
}

// --- Reference lines ----------------------------------------------------------------------------

void CKLineWnd::DrawReferenceLines(CDC& dc) const
{
    // Without shown bars there is no price range to place the lines in, so nothing is drawn even
    // if reference prices are set.
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1 || m_referencePrices.empty()) {
        return;
    }
    constexpr COLORREF kReferenceLineColour = RGB(71, 71, 71);
    pxr9::gui::SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    CPen pen(PS_SOLID, 1, kReferenceLineColour);
    CBrush fill(m_palette.TagFill());
    for (const float price : m_referencePrices) {
        // Prices outside the loaded bars' range are left out. One equal to the lowest or the
        // highest still gets its line.
        if (price < m_bars.fLowest || price > m_bars.fHighest) {
            continue;
        }
        const int y = BarY(price);
        dc.SelectObject(&pen);
        dc.MoveTo(m_geometry.GetPlotLeft(), y);
        dc.LineTo(m_geometry.GetPlotRight() - 1, y);
        const CString text = FormatFloatPrice(m_nDigits, price, false);
        const CSize extent = dc.GetTextExtent(text);
        const int right = m_geometry.GetPlotRight() - 7;
        // The tag stands on its line, with its lower edge at y. If that would leave the pane, it
        // is moved as a whole: at y 20 with a text 14 high and a drawing top of 12, the box 6..20
        // becomes 12..26.
        CRect tag(right - extent.cx, y - extent.cy, right, y);
        if (tag.top < m_geometry.GetPaneDrawTop(0)) {
            tag.OffsetRect(0, m_geometry.GetPaneDrawTop(0) - tag.top);
        } else if (tag.bottom > m_geometry.GetPaneDrawBottom(0)) {
            tag.OffsetRect(0, m_geometry.GetPaneDrawBottom(0) - tag.bottom);
        }
        dc.SelectObject(&fill);
        dc.Rectangle(&tag);
        dc.SetTextColor(m_palette.ReferenceTagText());
        dc.DrawText(text, &tag, DT_SINGLELINE | DT_VCENTER);
    }
}

// Serves both the drawing and CollectHighLowRects. The DC passed in must have the title font
// selected, because the boxes follow from its text extents.
std::vector<CKLineWnd::HighLowMark> CKLineWnd::HighLowMarks(CDC& measuring) const
{
    std::vector<HighLowMark> marks;
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1) {
        return marks;
    }
    // The span starts at the first shown bar, which is why the test for at least one bar has to
    // come before it. The offsets found are relative to that bar.
    const std::span<const KLineBar> shown(&ShownBar(0), static_cast<std::size_t>(m_nBarCount));
    const pxr9::kline::HighLowBars found = pxr9::kline::FindHighLowBars(shown);
    const pxr9::kline::MarkBounds bounds{m_geometry.GetPaneTop(0) + kTitleRowHeight, m_geometry.GetPaneBottom(0),
                                         m_geometry.GetPlotRight()};
    const bool reversed = m_geometry.IsReversed(0);
    const auto mark = [&](int offset, float price, bool high) {
        CString text = FormatFloatPrice(m_nDigits, price, false);
        // On a normal scale the high gets its text above and the low below. On a reversed scale
        // the high is the lower point on screen, so the sides change over.
        const auto side = high != reversed ? pxr9::kline::MarkSide::AboveLine : pxr9::kline::MarkSide::BelowLine;
        const CRect box = pxr9::kline::PlaceHighLowMark(m_geometry.IndexToX(m_geometry.firstShown + offset),
                                                        BarY(price), measuring.GetTextExtent(text), side, bounds);
        marks.push_back(HighLowMark{std::move(text), box});
    };
    mark(found.high, shown[static_cast<std::size_t>(found.high)].high, true);
    mark(found.low, shown[static_cast<std::size_t>(found.low)].low, false);
    return marks;
}

bool CKLineWnd::DrawsHighLowMarks() const
{
    // The same test as at the head of HighLowMarks. It spares callers the setting up of fonts when
    // no marks would come back.
    return m_bHasCode && m_geometry.panes[0].shown && m_nBarCount >= 1;
}

void CKLineWnd::DrawHighLowMarks(CDC& dc) const
{
    if (!DrawsHighLowMarks()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFontIndirect(&m_palette.titleFont);
    dc.SelectObject(&font);
    dc.SetTextColor(m_palette.axisText);
    for (HighLowMark& mark : HighLowMarks(dc)) {
        dc.DrawText(mark.text, &mark.box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

void CKLineWnd::CollectHighLowRects(std::vector<CRect>& rects) const
{
    if (!DrawsHighLowMarks()) {
        return;
    }
    // Measured with the title font, as DrawHighLowMarks draws. Without a host nothing is added.
    MeasuringDC measuring(m_pScreen, m_palette.titleFont);
    if (measuring.Get() == nullptr) {
        return;
    }
    for (const HighLowMark& mark : HighLowMarks(*measuring.Get())) {
        rects.push_back(mark.box);
    }
}

// --- Bars ---------------------------------------------------------------------------------------

CKLineWnd::BarLook CKLineWnd::SymbolLook() const
{
    // The percent base is the open of the first shown bar, so it changes when the chart is
    // scrolled. With no bars it is 0.
    return BarLook{m_palette.riseLine,   m_palette.fallLine,   m_palette.FlatPen(),
                   m_palette.riseFill,   m_palette.fallFill,   m_palette.linePen,
                   m_palette.riseFilled, m_palette.fallHollow, m_nBarCount > 0 ? ShownBar(0).open : 0.0f};
}

CKLineWnd::BarLook CKLineWnd::OverlayLook(int overlay) const
{
    // One colour stands for the whole overlay, so rising and falling bars differ only by being
    // filled or hollow, as the palette sets for the chart's own bars.
    const COLORREF colour = m_palette.OverlayColour(overlay);
    return BarLook{colour,
                   colour,
                   colour,
                   colour,
                   colour,
                   colour,
                   m_palette.riseFilled,
                   m_palette.fallHollow,
                   OverlayPercentBase(*m_overlays[static_cast<std::size_t>(overlay)])};
}

void CKLineWnd::DrawBars(CDC& dc)
{
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1) {
        return;
    }
    const int first = m_geometry.firstShown;
    const int last = first + m_nBarCount - 1;
    const int marker = m_paneStates[0].marker;
    // A partial repaint starts at the pane's marker, from the tower state saved by the last full one.
    const int start = marker >= 1 && first + marker <= last ? first + marker : first;
    DrawSeriesBars(dc, SymbolLook(), start, true, [this](int i) { return &m_bars.bars[static_cast<std::size_t>(i)]; });
}

void CKLineWnd::DrawOverlayBars(CDC& dc)
{
    if (!m_bHasCode || !m_geometry.panes[0].shown || m_nBarCount < 1) {
        return;
    }
    // The overlays are painted in list order, so a later one covers an earlier one. The index also
    // picks the colour, which ties the bars to the name in the title row.
    for (std::size_t k = 0; k < m_overlays.size(); ++k) {
        const OverlaySymbol& overlay = *m_overlays[k];
        if (overlay.barCount < 1) {
            continue; // still loading, or nothing to show
        }
        const std::vector<int> aligned = AlignOverlayBars(ShownSpan(), OverlaySpan(overlay), m_nKLineType);
        const int first = m_geometry.firstShown;
        // An overlay is drawn from the first shown bar even when the chart's own bars resumed
        // later. Passing false for ownBars keeps its tower from replacing the state saved for the
        // chart's own bars.
        DrawSeriesBars(dc, OverlayLook(static_cast<int>(k)), first, false, [&](int i) -> const KLineBar* {
            const int j = aligned[static_cast<std::size_t>(i - first)];
            return j < 0 ? nullptr : &overlay.bars.bars[static_cast<std::size_t>(j)];
        });
    }
}

void CKLineWnd::DrawSeriesBars(CDC& dc, const BarLook& look, int start, bool ownBars,
                               const std::function<const KLineBar*(int)>& barAt)
{
    pxr9::gui::SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    const int first = m_geometry.firstShown;
    const int last = first + m_nBarCount - 1;
    TowerStepper tower;
    bool firstBar = true;
    // The bars before start are already on the layer. The tower depends on them, so its saved
    // state is brought back instead of being worked out again.
    if (start > first) {
        firstBar = false;
        tower.Restore(m_savedTower);
    }

    CPen linePen(PS_SOLID, 1, look.linePen);
    // Relies on the line styles having the highest style values; candles, bars and tower must stay
    // below kStyleOpenLine.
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
            // The close is taken into account, so a bar whose close lies beyond its recorded high
            // or low still shows it. DrawCandle and DrawOhlcBar do the same with their vertical
            // lines.
            return std::max(bar.close, bar.high);
        default:
            return std::min(bar.close, bar.low);
        }
    };
    const int halfWidth = m_geometry.barWidth / 2;
    // When resuming, the pen is first put on the bar before start, so that the first new segment
    // joins the line already drawn.
    if (lineStyle && !firstBar) {
        if (const KLineBar* previous = barAt(start - 1)) {
            dc.MoveTo(m_geometry.IndexToX(start - 1) + halfWidth, BarY(linePrice(*previous), look));
        }
    }

    for (int i = start; i <= last; ++i) {
        const KLineBar* bar = barAt(i);
        if (bar == nullptr) {
            continue; // a gap in an overlay: the slot stays empty
        }
        const int x = m_geometry.IndexToX(i);
        switch (m_nKLineStyle) {
        case kStyleCandles:
            DrawCandle(dc, *bar, x, look);
            break;
        case kStyleBars:
            DrawOhlcBar(dc, *bar, x, look);
            break;
        case kStyleTower:
            // Saved before the last bar but one is stepped. With bars 100 to 149 the state covers
            // those up to 147, which is what a pass restarting at 148 has to restore.
            if (i == last - 1 && ownBars) {
                m_savedTower = tower.State();
            }
            // Each block depends on the ones before it, so the bars must be stepped in time order
            // and none that exists may be left out.
            DrawTowerBlock(dc, tower.Step(bar->open, bar->close, firstBar), x, look);
            break;
        default: {
            const int cx = x + halfWidth;
            const int y = BarY(linePrice(*bar), look);
            // firstBar turns false once a bar has been handled. Gaps at the start therefore still
            // lead to a MoveTo, while a gap further on is bridged by a straight line from the last
            // point.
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

void CKLineWnd::DrawCandle(CDC& dc, const KLineBar& bar, int x, const BarLook& look) const
{
    const int w = m_geometry.barWidth;
    const int cx = x + w / 2;
    const int yOpen = BarY(bar.open, look);
    const int yClose = BarY(bar.close, look);
    const int yTop = BarY(std::max(bar.close, bar.high), look);
    const int yBottom = BarY(std::min(bar.close, bar.low), look);
    pxr9::gui::SavedDC saved(dc);
    // Rectangle fills with the selected brush, so the empty brush is what leaves a hollow body
    // open.
    dc.SelectStockObject(NULL_BRUSH);
    // A rising bar has its close above its open on a normal scale, so the corners are put in order
    // first. The bottom edge is exclusive, hence the extra row: an open at 60 and a close at 50
    // cover rows 50 to 60.
    CRect body(x, yOpen, x + w, yClose);
    NormalizeRect(body);
    body.bottom += 1;

    // Each case is tested by name, with no final else, so an open or close that is not a number
    // draws nothing.
    if (bar.close > bar.open) {
        CPen pen(PS_SOLID, 1, look.riseLine);
        dc.SelectObject(&pen);
        if (look.riseFilled) {
            dc.FillSolidRect(&body, look.riseFill);
        } else {
            dc.Rectangle(&body);
        }
        // The wick is drawn in two parts, above and below the body, so that it does not cross the
        // inside of a hollow one. For a rising bar the close is the upper end.
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yClose);
        dc.MoveTo(cx, yOpen);
        dc.LineTo(cx, yBottom);
    } else if (bar.close == bar.open) {
        CPen pen(PS_SOLID, 1, look.flatPen);
        dc.SelectObject(&pen);
        // LineTo leaves out its end pixel, so this line is exactly the bar's width.
        dc.MoveTo(x, yClose);
        dc.LineTo(x + w, yClose);
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yClose);
        dc.MoveTo(cx, yOpen);
        dc.LineTo(cx, yBottom);
    } else if (bar.close < bar.open) {
        CPen pen(PS_SOLID, 1, look.fallLine);
        dc.SelectObject(&pen);
        if (look.fallHollow) {
            dc.Rectangle(&body);
        } else {
            dc.FillSolidRect(&body, look.fallFill);
        }
        // In a falling bar the open is the upper end of the body, so the parts of the wick meet it
        // the other way round.
        dc.MoveTo(cx, yTop);
        dc.LineTo(cx, yOpen);
        dc.MoveTo(cx, yClose);
        dc.LineTo(cx, yBottom);
    }
}

void CKLineWnd::DrawOhlcBar(CDC& dc, const KLineBar& bar, int x, const BarLook& look) const
{
    COLORREF colour = 0;
    if (bar.close > bar.open) {
        colour = look.riseLine;
    } else if (bar.close == bar.open) {
        colour = look.flatPen;
    } else if (bar.close < bar.open) {
        colour = look.fallLine;
    } else {
        return; // a price that compares with nothing
    }
    const int w = m_geometry.barWidth;
    const int cx = x + w / 2;
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(cx, BarY(std::max(bar.close, bar.high), look));
    dc.LineTo(cx, BarY(std::min(bar.close, bar.low), look));
    // The open points left and the close right. LineTo leaves out its end pixel: with a width of 7
    // the open covers x to x + 2 and the close x + 3 to x + 5, so one column stays free at the
    // right.
    dc.MoveTo(x, BarY(bar.open, look));
    dc.LineTo(cx, BarY(bar.open, look));
    dc.MoveTo(cx, BarY(bar.close, look));
    dc.LineTo(x + w - 1, BarY(bar.close, look));
}

void CKLineWnd::DrawTowerBlock(CDC& dc, const TowerBlock& block, int x, const BarLook& look) const
{
    const int w = m_geometry.barWidth;
    const int yAnchor = BarY(static_cast<float>(block.anchor), look);
    const int yClose = BarY(static_cast<float>(block.close), look);
    // Takes the two ends in either order and includes both rows, so a part whose ends fall on the
    // same pixel is still one row high.
    const auto fill = [&dc, x, w](int y0, int y1, COLORREF colour) {
        CRect rect(x, y0, x + w, y1);
        NormalizeRect(rect);
        rect.bottom += 1;
        dc.FillSolidRect(&rect, colour);
    };
    // Moves a part's end at the shared edge one pixel toward the part's other end.
    const auto inward = [](int edge, int other) { return edge + (other > edge ? 1 : other < edge ? -1 : 0); };
    // The price at which a two-coloured block changes colour. It is read only in the two turn
    // cases.
    const int yTurn = BarY(static_cast<float>(block.turn), look);
    switch (block.kind) {
    case TowerBlockKind::Rising:
        fill(yAnchor, yClose, look.riseFill);
        break;
    case TowerBlockKind::Falling:
        fill(yAnchor, yClose, look.fallFill);
        break;
    case TowerBlockKind::TurnDown:
        // Both parts would include the row at the turn, and edge decides who gives it up. With 1
        // the rise part steps back and the row takes the fall colour; with 0 it is the other way
        // round. With the turn at row 50, a part reaching down to 70 then starts at 51.
        fill(yAnchor, block.edge == 1 ? inward(yTurn, yAnchor) : yTurn, look.riseFill);
        fill(block.edge == 0 ? inward(yTurn, yClose) : yTurn, yClose, look.fallFill);
        break;
    case TowerBlockKind::TurnUp:
        // The order of the colours is reversed here, but edge means the same as in TurnDown: 1
        // leaves the shared row to the fall colour and 0 to the rise colour.
        fill(yAnchor, block.edge == 0 ? inward(yTurn, yAnchor) : yTurn, look.fallFill);
        fill(block.edge == 1 ? inward(yTurn, yClose) : yTurn, yClose, look.riseFill);
        break;
    }
}

// --- Axes ---------------------------------------------------------------------------------------

void CKLineWnd::DrawValueAxis(CDC& dc, int pane) const
{
    const PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    if (!m_bHasCode || !geometry.shown || m_nBarCount < 1) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.axisText);
    CPen tickPen(PS_DOT, 1, m_palette.GridColour());
    dc.SelectObject(&tickPen);
    const int digits = GetPaneDigits(pane);
    const CString paneName = pane > 0 && PaneIndicator(pane) ? PaneIndicator(pane)->Name() : CString();
    const int textHeight = dc.GetTextExtent(CString(L"8")).cy;
    // With the axis on the right the grid stops one pixel before it, and short ticks of 4 pixels
    // continue on the axis itself. With the axis on the left it runs to the window's edge.
    const int gridRight = m_geometry.axisOnRight ? m_geometry.width - m_geometry.axisWidth - 1 : m_geometry.width;
    // The price tags go over the axis: the labels they would cover are left out.
    std::vector<CRect> tags;
    if (pane == 0) {
        // The last price tag is placed by measuring its text, so the axis font must already be
        // selected at this point.
        tags = FixedAxisTags(dc);
        if (m_pTradeLines != nullptr) {
            for (const pxr9::kline::PlacedPriceTag& tag : m_pTradeLines->PlacePriceTags(dc)) {
                tags.push_back(tag.rect);
            }
        }
    }
    CRect lastLabel; // the label drawn last; empty before the first
    for (const auto [value, y] : ValueAxisLevels(pane)) {
        if (m_palette.gridLines) {
            DrawLineOverBackground(dc, m_geometry.GetPlotLeft(), gridRight, y, m_palette.GridColour(),
                                   m_palette.background);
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
            // Zeros are trimmed first and the point afterwards: 12.50 becomes 12.5%, and 10.00
            // becomes 10%. Trimming both characters in one go would also take the zero of the 10.
            text.TrimRight(L'0');
            text.TrimRight(L'.');
            text += L"%";
        } else {
            text = pane == 0 ? FormatValue(digits, value) : FormatIndicatorText(paneName, value, true, digits);
        }
        // The label is centred on its grid line and kept 7 pixels from the axis's inner edge on
        // either side.
        CRect rect = m_geometry.axisOnRight
                         ? CRect(m_geometry.GetAxisLeft() + 7, y - textHeight / 2,
                                 m_geometry.GetAxisLeft() + m_geometry.axisWidth, y - textHeight / 2 + textHeight)
                         : CRect(0, y - textHeight / 2, m_geometry.axisWidth - 7, y - textHeight / 2 + textHeight);
        if (pane > 0 && rect.top < lastLabel.bottom && rect.bottom > lastLabel.top) {
            continue; // a short pane: the label would write over the one before it
        }
        // A label that meets a tag is left out whole, but its grid line has already been drawn.
        if (pxr9::charts::MeetsAnyTag(rect, tags)) {
            continue;
        }
        // Recorded before the visibility test, so a partial repaint leaves out the same labels as
        // a full one.
        lastLabel = rect;
        CRect ink = rect;
        ink.InflateRect(textHeight, kTitleInkMargin); // an unclipped label may run past its box
        if (!pxr9::gui::IsRectVisible(dc, ink)) {
            continue; // nothing of it lies in the area being repainted
        }
        dc.DrawText(text, &rect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | (m_geometry.axisOnRight ? DT_LEFT : DT_RIGHT));
    }
}

// The painter and GetLayerInk both take the levels from here, so the painted lines and the
// reported rows come out of one calculation.
std::vector<CKLineWnd::AxisLevel> CKLineWnd::ValueAxisLevels(int pane) const
{
    const PaneGeometry& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
    const ChartPaneState& state = m_paneStates[static_cast<std::size_t>(pane)];
    std::vector<double> values;
    if (pane == 0) {
        for (int g = 0; g < state.gridLineCount; ++g) {
            values.push_back(state.firstGridValue + g * state.gridStep);
        }
    } else if (values = PaneLevels(pane); values.empty()) {
        // A pane without levels of its own spreads them evenly from its minimum to its maximum.
        // Five lines over 0 to 100 give 0, 25, 50, 75 and 100. At least two are taken, which also
        // keeps the divisor n - 1 above zero.
        const int n = std::max(2, state.gridLineCount);
        for (int g = 0; g < n; ++g) {
            values.push_back(geometry.minimum + g * (geometry.maximum - geometry.minimum) / (n - 1));
        }
    }
    const float scale = DecimalScale(GetPaneDigits(pane));
    std::vector<AxisLevel> levels;
    for (double value : values) {
        // The level is rounded to what its label can show, so the line stands at the printed value
        // and not beside it. With a scale of 100, 12.346 becomes 12.35.
        value = RoundPixel(static_cast<float>(value) * scale) / scale;
        // Rounding can push a level past the pane's range. Above the maximum it is pulled back.
        // Below the minimum the main pane drops it, while the other panes pull it up to the
        // minimum.
        if (value > geometry.maximum) {
            value = geometry.maximum;
        } else if (value < geometry.minimum) {
            if (pane == 0) {
                continue;
            }
            value = geometry.minimum;
        }
        levels.push_back({value, RoundPixel(static_cast<float>(m_geometry.ValueToY(static_cast<float>(value), pane)))});
    }
    return levels;
}

void CKLineWnd::DrawTimeAxis(CDC& dc) const
{
    if (!m_bHasCode || m_nBarCount < 1 || !m_geometry.panes[0].shown) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.axisText);
    // Both lists have one entry for each shown bar, in the same order, and the layout reads them
    // side by side.
    std::vector<TimeParts> parts(static_cast<std::size_t>(m_nBarCount));
    std::vector<int> centres(parts.size());
    for (int offset = 0; offset < m_nBarCount; ++offset) {
        SplitLocalTime(ShownBarTime(offset), parts[static_cast<std::size_t>(offset)]);
        centres[static_cast<std::size_t>(offset)] =
            m_geometry.IndexToX(m_geometry.firstShown + offset) + m_geometry.barWidth / 2;
    }
    const int plotLeft = m_geometry.GetPlotLeft();
    const int plotRight = m_geometry.GetPlotRight();
    // The layout measures its labels through this DC to decide which of them fit, so the axis font
    // has to be selected before the call.
    const TimeAxisLayout layout = LayoutTimeAxis(m_nKLineType, parts, centres, plotLeft, plotRight,
                                                 [&dc](const CString& text) { return dc.GetTextExtent(text).cx; });
    const int top = m_geometry.timeStripTop;
    const auto label = [&dc, top, plotRight](int x, const CString& text) {
        // The box ends at the plot's right edge and DrawText clips to it, so a late label is cut
        // there and does not run into the axis.
        CRect rect(x, top, plotRight, top + kTimeStripHeight);
        dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    };
    if (!layout.firstLabel.IsEmpty()) {
        label(plotLeft, layout.firstLabel);
    }
    const bool lines = m_palette.gridLines;
    CPen axisPen(PS_SOLID, 1, m_palette.AxisLineColour());
    CPen tickPen(PS_SOLID, 1, m_palette.GridColour());
    if (lines) {
        const int right = m_geometry.axisOnRight ? m_geometry.width - m_geometry.axisWidth : plotRight;
        dc.SelectObject(&axisPen);
        dc.MoveTo(plotLeft, top + kTimeStripHeight);
        dc.LineTo(right, top + kTimeStripHeight);
        dc.MoveTo(plotLeft, top);
        dc.LineTo(right, top);
    }
    dc.SelectObject(&tickPen);
    for (const TimeAxisMark& mark : layout.marks) {
        if (lines) {
            dc.MoveTo(mark.x, top);
            dc.LineTo(mark.x, top + mark.tickHeight);
        }
        // A mark without a label still has its tick. The long grid line and the text belong to
        // labelled marks alone.
        if (!mark.labelShown) {
            continue;
        }
        if (lines) { // the boundary's grid line through the main pane and the panes below
            dc.MoveTo(mark.x, m_geometry.GetPaneDrawTop(0));
            dc.LineTo(mark.x, top);
            // Starts one row below the strip's lower axis line, so the vertical line does not
            // write over it.
            dc.MoveTo(mark.x, top + kTimeStripHeight + 1);
            dc.LineTo(mark.x, m_geometry.height);
        }
        label(mark.x, mark.label);
    }
}

// --- What follows the price ----------------------------------------------------------------------

bool CKLineWnd::ShowsQuoteLine() const
{
    // The one gate for the price line, the tag, the axis labels left out for it and the rectangles
    // reported for it. Testing something else in one of these would leave stale pixels or a hole
    // in the axis.
    return m_bHasCode && m_geometry.panes[0].shown && m_nBarCount >= 1 && ShowsNewest() && HasQuotePrice();
}

void CKLineWnd::DrawPriceLines(CDC& dc) const
{
    if (!ShowsQuoteLine()) {
        return;
    }
    const int y = BarY(m_quote.quote.fPrice);
    DrawLineOverBackground(dc, m_geometry.GetPlotLeft(), m_geometry.GetPlotRight(), y, m_palette.priceLine,
                           m_palette.background, true);
    // The bid and ask lines hang on the same gate: when the price line is not shown, they are not
    // reached.
    DrawBidAskLines(dc);
}

void CKLineWnd::DrawLastPriceTag(CDC& dc) const
{
    if (!ShowsQuoteLine()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    const CString text = FormatFloatPrice(m_nDigits, m_quote.quote.fPrice, false);
    // The extent must come from the axis font. FixedAxisTags and CollectQuoteRects measure with
    // that font too, so all of them arrive at the same box.
    CRect tag = LastPriceTagRect(dc.GetTextExtent(text));
    CPen pen(PS_SOLID, 1, m_palette.tagFrame);
    CBrush brush(m_palette.TagFill());
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.RoundRect(&tag, CPoint(2, 2));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.tagText);
    dc.DrawText(text, &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

std::vector<CRect> CKLineWnd::FixedAxisTags(CDC& dc) const
{
    if (!ShowsQuoteLine()) {
        return {};
    }
    // Expects the axis font to be selected in the DC, as DrawValueAxis has done by the time it
    // calls.
    return {LastPriceTagRect(dc.GetTextExtent(FormatFloatPrice(m_nDigits, m_quote.quote.fPrice, false)))};
}

CRect CKLineWnd::LastPriceTagRect(CSize extent) const
{
    const int y = BarY(m_quote.quote.fPrice);
    int left = 0;
    // The tag normally stands on the price line; in the right-edge placement on a right axis it is
    // centred on it. For a price at row 100 and a text 14 high, that is 86 to 100 against 93 to
    // 107.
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
    // The lower bound is applied last, so in a pane too short for both limits the tag keeps clear
    // of the bottom and may stand above the top limit.
    top = std::max(top, paneTop + kPlotTopOffset);
    top = std::min(top, paneTop + m_geometry.panes[0].height - 9 - extent.cy);
    return {left, top, left + extent.cx + 5, top + extent.cy};
}

void CKLineWnd::CollectQuoteRects(std::vector<CRect>& rects) const
{
    if (!ShowsQuoteLine()) {
        return;
    }
    const int y = BarY(m_quote.quote.fPrice);
    // The price line itself is one row high and is listed even without a host. The tag has to be
    // measured, so it needs one.
    rects.emplace_back(m_geometry.GetPlotLeft(), y, m_geometry.GetPlotRight(), y + 1);
    MeasuringDC measuring(m_pScreen, m_palette.axisFont);
    if (measuring.Get() != nullptr) {
        const CRect tag =
            LastPriceTagRect(measuring.Get()->GetTextExtent(FormatFloatPrice(m_nDigits, m_quote.quote.fPrice, false)));
        rects.push_back(tag);
        // The axis labels the tag leaves out where it is, and shows again where it was, whole.
        const int axisLeft = m_geometry.axisOnRight ? m_geometry.GetAxisLeft() : 0;
        const int axisRight = m_geometry.axisOnRight ? m_geometry.width : m_geometry.GetAxisRight();
        // One tag height is added above and below, because an axis label can be hidden by touching
        // the tag with just its edge. A tag at 86 to 100 gives the strip from 72 to 114.
        rects.emplace_back(axisLeft, tag.top - tag.Height(), axisRight, tag.bottom + tag.Height());
    }
    CollectBidAskRects(rects, measuring.Get());
}

// The bar whose values the titles show: the one under the mouse while the cross-hair is on,
// otherwise the last shown. Over blank space beside the bars it falls back to the last as well.
// The caller makes sure that at least one bar is shown.
int CKLineWnd::TitleValueIndex() const
{
    const int last = m_geometry.firstShown + m_nBarCount - 1;
    if (!m_bCrossHair) {
        return last;
    }
    const int index = m_geometry.XToIndex(m_nMouseX);
    return index < m_geometry.firstShown || index > last ? last : index;
}

// Lays out the row for drawing as well as for GetPaintedTexts. The DC must have the title font
// selected, since all positions are sums of its text widths.
std::vector<CKLineWnd::TitleRun> CKLineWnd::LayoutTitleRow(CDC& dc, int pane) const
{
    std::vector<TitleRun> runs;
    if (!m_bHasCode || pane < 0 || pane >= kPaneCount || !m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
        return runs;
    }
    std::vector<IndicatorObject*> indicators;
    if (pane == 0) {
        for (const auto& indicator : m_mainIndicators) {
            indicators.push_back(indicator.get());
        }
    } else if (IndicatorObject* indicator = PaneIndicator(pane)) {
        indicators.push_back(indicator);
    } else {
        return runs;
    }
    // With no bars there is no value to name. The index -1 makes VolumeTitleText return an empty
    // text.
    const int valueIndex = m_nBarCount > 0 ? TitleValueIndex() : -1;
    int x = m_geometry.GetPlotLeft();
    // The row ends before the first run whose button or text would reach past the plot: nothing is
    // drawn cut, and no button beyond the edge is left to click. Each text left has the room up to
    // the next run.
    const auto endAtPlotRight = [&dc, plotRight = m_geometry.GetPlotRight()](std::vector<TitleRun>& row) {
        const auto past = std::find_if(row.begin(), row.end(), [&](const TitleRun& run) {
            return run.rect.right > plotRight ||
                   run.caption.box.left + dc.GetTextExtent(run.caption.text).cx > plotRight;
        });
        // Everything from the first run that does not fit is removed, even if a shorter one after
        // it would have had room, so the row has no holes.
        row.erase(past, row.end());
        // A text may use the space up to the next run's left edge. This has to follow the erasing,
        // so that the last run left gets the room up to the plot's edge.
        for (std::size_t k = 0; k < row.size(); ++k)
            row[k].caption.box.right = k + 1 < row.size() ? row[k + 1].rect.left : plotRight;
        return row;
    };
    const int top = m_geometry.GetPaneTop(pane);
    // A run's text starting at `left`, centred on the row; its room is set once the row is laid
    // out. The room reaches a little above and below the 13-pixel row (below only, at the window's
    // top), so that the brackets of the parameters "(12,26,9)" are drawn whole; the run's button
    // stays the row's height. An "&" in a name ("W&R") is drawn as it stands.
    const int textTop = std::max(top - kTitleRowOverhang, 0);
    const auto caption = [this, textTop](const CString& text, int left) {
        return pxr9::gui::PaintedCaption{text, pxr9::gui::NamedFont(m_titleFont),
                                         CRect(left, textTop, left, textTop + kTitleRowHeight + 2 * kTitleRowOverhang),
                                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX};
    };
    // Adds plain text and moves x on by its width and the gap. The button helper below moves on by
    // its width alone, because its callers have already put the gap into that width.
    const auto put = [&](const CString& text, COLORREF colour, IndicatorObject* named, OverlaySymbol* overlay) {
        const int width = dc.GetTextExtent(text).cx;
        runs.push_back(
            TitleRun{caption(text, x), colour, CRect(x, top, x + width, top + kTitleRowHeight), named, overlay});
        x += width + kTitleGap;
    };
    if (pane == 0) {
        put(kStyleCaptions[std::clamp(m_nKLineStyle, 0, 6)], m_palette.axisText, nullptr, nullptr);
    }
    if (pane == 0 && !m_overlays.empty()) {
        // With overlays the row names them, each in the colour of its bars, instead of the indicators.
        put(LoadLangText(kOverlayLegendText), m_palette.axisText, nullptr, nullptr);
        const CDict& dict = CData::GetInstance()->GetDict();
        const int nameMode = CurrentNameMode();
        // The position in m_overlays picks the colour, as in DrawOverlayBars. The run also carries
        // the overlay, through which OverlayAt turns a click on the name into a selection.
        for (std::size_t k = 0; k < m_overlays.size(); ++k) {
            CodeInfo code;
            dict.GetCodeInfo(m_overlays[k]->codeId, code);
            put(SymbolNameForMode(code, nameMode), m_palette.OverlayColour(static_cast<int>(k)), nullptr,
                m_overlays[k].get());
        }
        // With overlays the row ends here, so the indicators' buttons are neither drawn nor there
        // to be clicked.
        return endAtPlotRight(runs);
    }
    int slot = kLineButtonWidth; // the main row's line buttons share one width, grown to the widest text
    int ordinal = 0;
    for (IndicatorObject* indicator : indicators) {
        const auto button = [&](const CString& text, COLORREF colour, int index, int width, int textLeft) {
            // Button 0 is the indicator's title, and its lines follow from 1. TitleFlagsOf finds
            // the state by pane, ordinal and this number.
            const TitleButtonFlags flags = TitleFlagsOf(pane, ordinal, *indicator, index);
            TitleRun run{caption(text, textLeft), colour, CRect(x, top, x + width, top + kTitleRowHeight), indicator,
                         nullptr};
            run.ordinal = ordinal;
            run.button = index;
            run.hover = flags.hover != 0;
            run.toggled = flags.toggled != 0;
            runs.push_back(run);
            x += width;
        };
        const CString title = pxr9::intraday::IndicatorTitleText(
            *indicator, pxr9::intraday::FindChartFormula(indicator->Name()), GetPeriodOrdinal());
        button(title, m_palette.axisText, 0, dc.GetTextExtent(title).cx + kTitleGap, x);
        const IndicatorOutput& output = indicator->Output();
        if (output.lineCount == 0 && pane > 0) {
            // The volume and amount panes without lines of their own name the bar's value.
            if (const CString value = VolumeTitleText(*indicator, valueIndex); !value.IsEmpty()) {
                put(value, m_palette.chart[12], nullptr, nullptr);
            }
        }
        int titled = 0;
        for (int index = 0; index < output.lineCount; ++index) {
            const IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
            if (line.kind != kSeriesPlain) {
                continue;
            }
            // Counts the plain lines alone, so the number can differ from the line's index.
            // DrawIndicatorMarkers counts in the same way; if one changes, the other would look up
            // the wrong toggle.
            ++titled;
            CString name = line.name;
            name.MakeUpper();
            CString text = name;
            // A line's values are numbered from the indicator's base, not from the first loaded
            // bar. With a base of 20, bar 150 is value 130.
            const int lineIndex = valueIndex - m_nIndicatorBase;
            if (!TitleFlagsOf(pane, ordinal, *indicator, titled).toggled) {
                text.Format(L"%s:---", name.GetString()); // the line is turned off
            } else if (line.values && lineIndex >= line.begin && lineIndex < line.end) {
                text.Format(
                    L"%s:%s", name.GetString(),
                    FormatIndicatorText(indicator->Name(), line.values[lineIndex], false, GetPaneDigits(pane, false))
                        .GetString());
            }
            // A button holds its check box and its whole text; the main row's share the widest width.
            const int fitting = std::max(kLineButtonWidth, dc.GetTextExtent(text).cx + kCheckBoxSpace + kTitleGap);
            // The shared width grows as the row is laid out: after a button of 114, those that
            // follow in the main row are 114 wide too, also for the next indicator. Buttons
            // already placed keep their width.
            slot = std::max(slot, fitting);
            button(text, LineColour(line, index), titled, pane == 0 ? slot : fitting, x + kCheckBoxSpace);
        }
        ++ordinal;
    }
    return endAtPlotRight(runs);
}

void CKLineWnd::DrawExRightsMarks(CDC& dc) const
{
    // An arrow under each shown bar of an ex-rights day while the prices are adjusted: pointing
    // left for forward adjustment (mode 1), right for backward (mode 2).
    const int mode = pxr9::foundation::GetExRightsMode();
    std::vector<std::uint32_t> times;
    // The store is asked last, so the search for marked days is skipped when the mode or the pane
    // rules the arrows out anyway.
    if (!m_bHasCode || m_nBarCount < 1 || (mode != 1 && mode != 2) || !m_geometry.panes[0].shown ||
        !CData::GetInstance()->GetKLineData().GetMarkedBarTimes(m_nCodeId, times)) {
        return;
    }
    CImageObj arrow; // read for this paint only, as the formula icons are
    arrow.SetImage(GetImgDir(0) + (mode == 1 ? L"exrights-left.png" : L"exrights-right.png"), 1, CImageObj::kSideBySide,
                   L"png");
    const int top = m_geometry.GetPaneDrawBottom(0);
    for (int offset = 0; offset < m_nBarCount; ++offset) {
        // The binary search needs the times in ascending order, and a bar is marked only if its
        // time is exactly equal to one of them.
        if (std::binary_search(times.begin(), times.end(), static_cast<std::uint32_t>(ShownBarTime(offset)))) {
            const int x = m_geometry.IndexToX(m_geometry.firstShown + offset);
            arrow.DrawPng(&dc, CRect(x, top, x + kExRightsMarkWidth, top + kExRightsMarkHeight), 0);
        }
    }
}

CString CKLineWnd::VolumeTitleText(const IndicatorObject& indicator, int valueIndex) const
{
    const bool volume = indicator.Name() == L"VOL";
    // Empty for any other indicator and for an index outside the loaded bars; the caller then adds
    // no run.
    if ((!volume && indicator.Name() != L"AMOUNT") || valueIndex < 0 ||
        static_cast<std::size_t>(valueIndex) >= m_bars.bars.size()) {
        return CString();
    }
    const KLineBar& bar = m_bars.bars[static_cast<std::size_t>(valueIndex)];
    CString text;
    if (volume) {
        text.Format(L"VOL:%s", FormatVolume(bar.volume).GetString());
    } else {
        text.Format(L"AMOUNT:%s", FormatAmount(bar.amount).GetString());
    }
    return text;
}

void CKLineWnd::SelectTitleFont(CDC& dc) const
{
    // Whoever calls LayoutTitleRow selects this font first. The captions name the same font, so
    // measured and drawn widths agree.
    dc.SelectObject(pxr9::gui::NamedFont(m_titleFont));
}

std::vector<pxr9::gui::PaintedCaption> CKLineWnd::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    // Uses a memory DC of its own, so the texts can be asked for outside a paint pass. They come
    // from the same layout as the drawn ones, including the cut at the plot's edge.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    pxr9::gui::SavedDC saved(dc);
    SelectTitleFont(dc);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        for (const TitleRun& run : LayoutTitleRow(dc, pane))
            texts.push_back(run.caption);
    }
    return texts;
}

void CKLineWnd::DrawTitles(CDC& dc) const
{
    pxr9::gui::SavedDC saved(dc);
    SelectTitleFont(dc);
    dc.SetBkMode(TRANSPARENT);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        // The whole row is laid out even for a small repaint, because each run's place depends on
        // those before it. Just the drawing is skipped for runs outside the area.
        for (const TitleRun& run : LayoutTitleRow(dc, pane)) {
            CRect ink = run.rect;
            ink.InflateRect(kTitleInkMargin, 0); // glyphs may stand a little beyond their advance
            if (!pxr9::gui::IsRectVisible(dc, ink)) {
                continue; // nothing of it lies in the area being repainted
            }
            // The button goes first, as its face would cover the text.
            if (run.button >= 0) {
                DrawTitleButton(dc, run);
            }
            dc.SetTextColor(run.colour);
            pxr9::gui::DrawPaintedCaption(dc, run.caption);
        }
    }
}

// --- Cross-hair ---------------------------------------------------------------------------------

bool CKLineWnd::MouseInPlot(int& pane) const
{
    int part = -1;
    // HitTest comes after the test for bars, so pane may be left as it was when the answer is
    // false. Callers start it at -1 and read it only on true.
    return m_bHasCode && m_nBarCount >= 1 && m_geometry.HitTest(m_nMouseX, m_nMouseY, pane, part) && part == kPartPlot;
}

bool CKLineWnd::MouseOnShownBar(int& pane, int& index) const
{
    if (!MouseInPlot(pane)) {
        return false;
    }
    // The plot can have blank space beside the bars, where the index lies outside the shown range.
    // It is written even then, so it counts only when the result is true.
    index = m_geometry.XToIndex(m_nMouseX);
    return index >= m_geometry.firstShown && index < m_geometry.firstShown + m_nBarCount;
}

bool CKLineWnd::CrossHairPane(int& pane) const
{
    // MouseInPlot looks at the last known position alone. The flag adds that the mouse is still
    // over the window.
    return m_bMouseInside && MouseInPlot(pane);
}

bool CKLineWnd::CrossHairOnShownBar(int& pane, int& index) const
{
    return m_bMouseInside && MouseOnShownBar(pane, index);
}

CString CKLineWnd::CrossHairValueText(int pane) const
{
    const float value = m_geometry.YToValue(m_nMouseY, pane);
    // In the main pane the row is turned back into a price from the first shown bar's open, so the
    // label shows a price on a percent scale too. This needs a shown bar, which CrossHairPane has
    // made sure of.
    const float price = pane == 0 ? static_cast<float>(m_geometry.ValueToPrice(value, 0, ShownBar(0).open)) : value;
    if (pane == 0 || PaneIndicator(pane) == nullptr) {
        return FormatValue(m_nDigits, price);
    }
    return FormatIndicatorText(PaneIndicator(pane)->Name(), price, false, m_nDigits);
}

CString CKLineWnd::CrossHairTimeLabel(int index) const
{
    TimeParts parts;
    SplitLocalTime(m_bars.bars[static_cast<std::size_t>(index)].time, parts);
    return CrossHairTimeText(m_nKLineType, parts, [](int weekday) {
        // The clamp keeps an odd weekday from reaching a text outside the seven names. Weekday 3
        // reads text 20524 + 12 = 20536.
        return LoadLangText(kSundayText + 4 * static_cast<UINT>(std::clamp(weekday, 0, 6)));
    });
}

// On the side of the axis the text keeps the gap to the axis's inner edge; in the other placements
// it stands at the plot's edge. CollectCrossHairLineRects repeats these four cases and has to
// follow any change here.
int CKLineWnd::ValueLabelLeft(int textWidth) const
{
    if (m_geometry.axisOnRight) {
        return m_palette.rightEdgeLabel ? m_geometry.GetAxisLeft() + kLabelGap : m_geometry.GetPlotLeft();
    }
    return m_palette.rightEdgeLabel ? m_geometry.GetPlotRight() - textWidth
                                    : m_geometry.axisWidth - kLabelGap - textWidth;
}

std::optional<CKLineWnd::LabelSpot> CKLineWnd::CrossHairLabelSpot() const
{
    int pane = -1;
    if (!CrossHairPane(pane)) {
        return std::nullopt;
    }
    const int index = m_geometry.XToIndex(m_nMouseX);
    const bool onBar = index >= m_geometry.firstShown && index < m_geometry.firstShown + m_nBarCount;
    // While a trade line is dragged the value label tells its price over the blank space as well.
    if (!onBar && (m_pTradeLines == nullptr || !m_pTradeLines->IsDragging())) {
        return std::nullopt;
    }
    return LabelSpot{pane, index, onBar};
}

CRect CKLineWnd::CrossHairValueBox(CSize textSize, int pane) const
{
    // The box stands on the mouse's row and is moved back whole at the pane's edges. The padding
    // is added last and on the right only, so it does not shift the text's left edge.
    CRect box(0, m_nMouseY - textSize.cy, textSize.cx, m_nMouseY);
    box.OffsetRect(ValueLabelLeft(textSize.cx), 0);
    if (box.top < m_geometry.GetPaneDrawTop(pane)) {
        box.OffsetRect(0, m_geometry.GetPaneDrawTop(pane) - box.top);
    } else if (box.bottom > m_geometry.GetPaneDrawBottom(pane)) {
        box.OffsetRect(0, m_geometry.GetPaneDrawBottom(pane) - box.bottom);
    }
    box.right += kTagPadding;
    return box;
}

void CKLineWnd::DrawCrossHairLabels(CDC& dc) const
{
    const std::optional<LabelSpot> spot = CrossHairLabelSpot();
    if (!spot) {
        return;
    }
    const auto [pane, index, onBar] = *spot;
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);

    const CString value = CrossHairValueText(pane);
    // The labels do not ask for m_bCrossHair: they appear whenever the mouse is over a bar, while
    // the lines and the info window need the cross-hair switched on.
    DrawLabelBox(dc, CrossHairValueBox(dc.GetTextExtent(value), pane), value, m_palette.crossLabelFrame,
                 m_palette.TagFill(), m_palette.crossLabelText);
    if (!onBar) {
        return; // no bar, no time
    }

    const CString time = CrossHairTimeLabel(index);
    const CSize timeSize = dc.GetTextExtent(time);
    CRect timeBox(m_nMouseX, m_geometry.timeStripTop - 1, m_nMouseX + timeSize.cx,
                  m_geometry.timeStripTop - 1 + timeSize.cy);
    // The padding comes after the shift, so at the right edge the box stands 5 pixels past the
    // plot. With the edge at 800, the mouse at 780 and a text 60 wide, it covers 740 to 805.
    if (timeBox.right > m_geometry.GetPlotRight()) {
        timeBox.OffsetRect(m_geometry.GetPlotRight() - timeBox.right, 0);
    }
    timeBox.right += kTagPadding;
    DrawLabelBox(dc, timeBox, time, m_palette.crossLabelFrame, m_palette.TagFill(), m_palette.crossLabelText);
}

void CKLineWnd::DrawCrossHairLines(CDC& dc) const
{
    int pane = -1;
    if (!m_bCrossHair || !CrossHairPane(pane)) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, m_palette.crossLine);
    dc.SelectObject(&pen);
    dc.MoveTo(m_geometry.GetPlotLeft(), m_nMouseY);
    dc.LineTo(m_geometry.GetPlotRight() - 1, m_nMouseY);
    // The horizontal line stays in the plot at the mouse's row. The vertical one runs from the
    // main pane's top through all panes, whichever of them the mouse is in.
    dc.MoveTo(m_nMouseX, m_geometry.GetPaneTop(0));
    dc.LineTo(m_nMouseX, m_geometry.height - 1);
}

CPoint CKLineWnd::GetInfoWindowOrigin(int mode)
{
    // At the main pane's top in every placement: the window lies over the pane's title row.
    const int top = m_geometry.GetPaneTop(0);
    if (mode != 0) {
        return CPoint(m_geometry.GetAxisLeft(), top);
    }
    const int left = m_geometry.GetPlotLeft();
    const int right = m_geometry.GetPlotRight() - m_geometry.axisWidth;
    // The window keeps its side until the mouse comes near, then jumps and remembers it, which is
    // why this method is not const. With a plot from 0 to 800 and a window 60 wide, it leaves the
    // left side at x 60 and returns once x reaches 740.
    if (!m_bInfoOnRight) {
        if (left + m_geometry.axisWidth < m_nMouseX) {
            return CPoint(left, top);
        }
        m_bInfoOnRight = 1;
        return CPoint(right, top);
    }
    if (right > m_nMouseX) {
        return CPoint(right, top);
    }
    m_bInfoOnRight = 0;
    return CPoint(left, top);
}

int CKLineWnd::InfoLineHeight(CDC& dc) const
{
    return dc.GetTextExtent(CString(L"0")).cy;
}

CRect CKLineWnd::InfoWindowRect()
{
    // An empty rectangle means that no info window is shown or that there is no host to measure
    // for.
    std::vector<CRect> rects;
    CollectInfoWindowRect(rects);
    return rects.empty() ? CRect() : rects.front();
}

void CKLineWnd::DrawInfoWindow(CDC& dc)
{
    int pane = -1;
    int index = -1;
    if (!m_bCrossHair || !CrossHairOnShownBar(pane, index) || m_crossInfo.empty()) {
        return;
    }
    // The placement is set before the origin is asked for. CollectInfoWindowRect reads the same
    // member, so it finds the window where it was drawn last.
    m_nInfoPlacement = 0;
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.titleFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = InfoLineHeight(dc);
    const CPoint origin = GetInfoWindowOrigin(m_nInfoPlacement);
    const int count = static_cast<int>(m_crossInfo.size());
    // As wide as the value axis and one text line high per item, which are the measures
    // CollectInfoWindowRect works with. The two must be changed together.
    CRect frame(origin.x, origin.y, origin.x + m_geometry.axisWidth, origin.y + count * lineHeight);
    CPen pen(PS_SOLID, 1, m_palette.infoFrame);
    CBrush brush(m_palette.infoFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(&frame);
    for (int row = 0; row < count; ++row) {
        const CrossInfoItem& item = m_crossInfo[static_cast<std::size_t>(row)];
        CRect rect(origin.x, origin.y + row * lineHeight, origin.x + m_geometry.axisWidth,
                   origin.y + (row + 1) * lineHeight);
        dc.SetTextColor(item.colour);
        dc.DrawText(item.text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// --- What the cross-hair repaints ----------------------------------------------------------------

void CKLineWnd::CollectCrossHairLabelRects(std::vector<CRect>& rects) const
{
    const std::optional<LabelSpot> spot = CrossHairLabelSpot();
    if (!spot) {
        return;
    }
    const auto [pane, index, onBar] = *spot;
    MeasuringDC measuring(m_pScreen, m_palette.axisFont);
    if (measuring.Get() == nullptr) {
        return;
    }
    // The same box as the one DrawCrossHairLabels fills, measured with the same font.
    rects.push_back(CrossHairValueBox(measuring.Get()->GetTextExtent(CrossHairValueText(pane)), pane));
    if (!onBar) {
        return;
    }
    const CSize timeSize = measuring.Get()->GetTextExtent(CrossHairTimeLabel(index));
    // Eight pixels wider than the drawn time box, and after the shift at the plot's edge still at
    // least as far left and right as that box. The top is raised because the box starts one pixel
    // above the strip.
    CRect time(m_nMouseX, m_geometry.timeStripTop, m_nMouseX + timeSize.cx + 8,
               m_geometry.timeStripTop + kTimeStripHeight);
    if (time.right > m_geometry.GetPlotRight()) {
        time.OffsetRect(m_geometry.GetPlotRight() - time.right, 0);
    }
    time.top -= 2;
    time.right += kTagPadding;
    rects.push_back(time);
}

void CKLineWnd::CollectCrossHairLineRects(std::vector<CRect>& rects) const
{
    if (!m_bMouseInside) {
        return;
    }
    const int axis = m_geometry.axisWidth;
    // Follows ValueLabelLeft with the axis width in place of the text's: axisWidth - gap -
    // axisWidth leaves minus the gap. No text has to be measured, and the area holds any label up
    // to the axis's width.
    int left = -kLabelGap;
    if (m_geometry.axisOnRight) {
        left = m_palette.rightEdgeLabel ? m_geometry.GetAxisLeft() + kLabelGap : m_geometry.GetPlotLeft();
    } else if (m_palette.rightEdgeLabel) {
        left = m_geometry.GetPlotRight() - axis;
    }
    // A band 100 pixels high that starts one axis width above the mouse. With an axis of 60 and
    // the mouse at 300 it covers 240 to 340.
    rects.emplace_back(left, m_nMouseY - axis, left + axis, m_nMouseY - axis + 100);
    rects.emplace_back(m_geometry.GetPlotLeft(), m_nMouseY, m_geometry.GetPlotRight(), m_nMouseY + 1);
    rects.emplace_back(m_geometry.GetPlotLeft(), m_geometry.timeStripTop - 3, m_geometry.GetPlotRight(),
                       m_geometry.timeStripTop + 97);
    const int mainTop = m_geometry.GetPaneTop(0);
    // One pixel wide, as the drawn line is. Like the rest of this method it asks only whether the
    // mouse is inside, so it is listed even if the cross-hair is off.
    rects.emplace_back(m_nMouseX, mainTop, m_nMouseX + 1, m_geometry.height + mainTop - 1);
}

void CKLineWnd::CollectInfoWindowRect(std::vector<CRect>& rects)
{
    int pane = -1;
    int index = -1;
    // The same test as in DrawInfoWindow, so a rectangle is given just when a window would be
    // drawn.
    if (!m_bCrossHair || !CrossHairOnShownBar(pane, index) || m_crossInfo.empty()) {
        return;
    }
    MeasuringDC measuring(m_pScreen, m_palette.titleFont);
    if (measuring.Get() == nullptr) {
        return;
    }
    // This may move the window to the other side, as drawing does, so the result is where the next
    // paint puts it for the present mouse position.
    const CPoint origin = GetInfoWindowOrigin(m_nInfoPlacement);
    // The line height depends on the font, so the title font used by DrawInfoWindow is selected in
    // the measuring DC.
    const int height = static_cast<int>(m_crossInfo.size()) * InfoLineHeight(*measuring.Get());
    rects.emplace_back(origin.x, origin.y, origin.x + m_geometry.axisWidth, origin.y + height);
}

void CKLineWnd::CollectTitleRects(std::vector<CRect>& rects) const
{
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            const int top = m_geometry.GetPaneTop(pane);
            // The full width of the plot is listed instead of the single runs. LayoutTitleRow ends
            // the row at that edge, so the strip holds the runs however long their values grow.
            rects.emplace_back(m_geometry.GetPlotLeft(), top, m_geometry.GetPlotRight(), top + kTitleRowHeight);
        }
    }
}
