// CFenShiWnd: painting. Layer 0 holds the static picture (axes, grids, price lines, indicator
// lines), layer 2 the overlays that follow the mouse (legends, cross-hair, data box).

#include "charts/intraday/FenShiWnd.h"

#include "charts/drawing/PriceTagLayout.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/PaneHitTest.h"
#include "charts/widgets/IndicatorFormat.h"
#include "marketdata/Data.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/PriceText.h"
#include "marketdata/TradeTimeInfo.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SavedDC.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <span>
#include <optional>
#include <algorithm>
#include <cmath>

using namespace pxr9::intraday;
using pxr9::drawing::RoundFloatSnap;

namespace {

// Height of the strip at the top of a pane body that is kept for the legend. Vertical grid lines
// start below it.
constexpr int kLegendBand = 13;
constexpr int kTimeLabelHeight = 15;
// Smallest distance in pixels between the left edges of two neighbouring time labels.
constexpr int kMinLabelGap = 40;
// Five levels below the previous close, five above it and the close itself make eleven price
// levels.
constexpr int kPriceLevelsEachSide = 5;
constexpr UINT kMainCaptionText = 20572;
// How far a legend text's ink may reach past its advance width (the overhang of a last "y" or "f").
constexpr int kInkOverhang = 2;
constexpr UINT kDaysText = 20788;
constexpr UINT kNoCloseText = 26348;
constexpr UINT kDataBoxCaptionText = 20888;
constexpr UINT kTimeText = 20556;
constexpr UINT kPriceText = 20560;
constexpr UINT kChangeText = 20892;
constexpr UINT kChangePercentText = 20896;
constexpr UINT kVolumeText = 20568;
constexpr UINT kAverageText = 20564;
constexpr UINT kAmountText = 20900;
constexpr UINT kValueText = 20904;

// Lines, marks and boxes all take their pixels from this one rounding, so a mark sits exactly on
// the line it belongs to.
int Px(double value)
{
    return RoundFloatSnap(static_cast<float>(value));
}

// The time is shifted by the display zone and then split as if it were UTC. With zone 8, 01:30 UTC
// comes out as 09:30, and the date moves along when the shift passes midnight.
TimeParts DisplayTime(std::int64_t t)
{
    TimeParts parts;
    pxr9::marketdata::BreakDownUtc(t + pxr9::marketdata::GetDisplayTimeZone() * 3600LL, parts);
    return parts;
}

// The format has to take exactly two int arguments, as both are always passed.
CString TwoDigits(const wchar_t* format, int a, int b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

// A rounded price box of the frame and fill colours with the text centred.
void DrawPriceBox(CDC& dc, const CRect& box, const CString& text, const IntradayPalette& palette, UINT align)
{
    CPen pen(PS_SOLID, 1, palette.priceBoxFrame);
    CBrush fill(palette.priceBoxFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&fill);
    dc.RoundRect(box.left, box.top, box.right, box.bottom, 2, 2);
    dc.SetTextColor(palette.priceBoxText);
    // DrawText takes a rectangle it may modify, so it gets a copy of the constant box.
    CRect textBox = box;
    dc.DrawText(text, &textBox, DT_SINGLELINE | DT_VCENTER | align);
}

} // namespace

// Layers 0 and 2 are always drawn, while the drawing tools' layers 1 and -1 are claimed only when
// there are minutes and the tools have something to show. OnPaint repeats the check for minutes.
BOOL CFenShiWnd::DrawsOnLayer(int layerId) const
{
    const bool hasMinutes = m_bHasCode && !m_minutes.empty();
    switch (layerId) {
    case 0:
    case 2:
        return TRUE;
    case 1:
        return hasMinutes && m_drawTools.HasLines() ? TRUE : FALSE;
    case -1:
        return hasMinutes && m_drawTools.PaintsFeedback() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// Paints one layer per call. Within a layer, later calls cover earlier ones, so the order of the
// calls decides what stays visible.
void CFenShiWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    CDC& dc = *pDC;
    if (layerId == 1 || layerId == -1) {
        if (m_bHasCode && !m_minutes.empty()) {
            if (layerId == 1) {
                m_drawTools.PaintLines(dc);
            } else {
                m_drawTools.PaintFeedback(dc);
            }
        }
        return;
    }
    const IndicatorPanePainter panes(*this, m_palette);
    if (layerId == 0) {
        DrawBackground(dc);
        // The background is already filled at this point, so a chart without data shows an empty
        // area instead of the previous picture.
        if (!m_bHasCode || m_nDaysLoaded == -1) {
            return;
        }
        DrawTimeAxis(dc);
        DrawPriceGrid(dc);
        DrawLastPriceLine(dc);
        DrawPriceLines(dc);
        DrawBidAskLabels(dc);
        for (const auto& indicator : m_mainIndicators) {
            panes.DrawIndicatorLines(dc, indicator.get(), 0, {});
        }
        for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
            if (!IsPaneShown(pane)) {
                continue;
            }
            const IndicatorObject& object = *PaneIndicator(pane);
            if (IsVolumeLike(object.Name())) {
                // Columns go first so that the indicator's own lines, such as averages over the
                // volume, stay visible on top of them.
                DrawVolumeColumns(dc, object, pane);
            }
            panes.DrawIndicatorLines(dc, &object, pane, m_legends[static_cast<std::size_t>(pane)]);
            panes.DrawPaneGrid(dc, &object, pane);
        }
        // The marks come last on this layer, since the lines they sit on would otherwise run over
        // them.
        DrawSelectionMarks(dc);
    } else if (layerId == 2) {
        DrawMainLegend(dc);
        for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
            panes.DrawPaneLegend(dc, PaneIndicator(pane), pane, m_legends[static_cast<std::size_t>(pane)]);
        }
        DrawCrossHairLabels(dc);
        DrawCrossHairLines(dc);
        // The data box is filled, so drawing it last keeps the cross-hair from running through its
        // text.
        DrawDataBox(dc);
    }
}

void CFenShiWnd::DrawBackground(CDC& dc) const
{
    dc.FillSolidRect(0, 0, m_geometry.width, m_geometry.height, m_palette.background);
}

// Labels the time axis and draws the vertical grid lines in one pass. Several days get one date
// label each, at the day's first minute; a single day gets clock times worked out from its
// sessions.
void CFenShiWnd::DrawTimeAxis(CDC& dc) const
{
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.axisText);
    const int top = m_geometry.timeAxisTop;
    const auto label = [&](int x, const CString& text) {
        // A label begins at its x and runs to the right; it is not centred on the grid line.
        CRect box(x, top, x + dc.GetTextExtent(text).cx + 1, top + kTimeLabelHeight);
        dc.DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
    };
    const auto gridLine = [&](int x) {
        if (!m_palette.gridLines) {
            return;
        }
        for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
            if (!IsPaneShown(pane)) {
                continue;
            }
            const int from = m_geometry.GetPaneBodyTop(pane) + kLegendBand;
            // The height is held at zero or more for a pane shorter than its legend band.
            dc.FillSolidRect(x, from, 1, std::max(0, m_geometry.GetPaneDrawBottom(pane) - from), m_palette.gridLine);
        }
    };
    const int zone = pxr9::marketdata::GetDisplayTimeZone();
    const auto x = [this](int slot) { return Px(m_geometry.IndexToX(slot)); };
    if (m_nDaysLoaded > 1) {
        int slot = 0;
        // Days are stored newest first but drawn oldest first, so the loop runs down to index 0.
        // Each day starts where the minutes of the previous one end: three days of 240 minutes
        // start at slots 0, 240 and 480.
        for (int day = m_nDaysLoaded - 1; day >= 0; --day) {
            const ChartMinuteBuffer& buffer = m_days->days[static_cast<std::size_t>(day)];
            const TimeParts date = DisplayTime(buffer.nDay);
            label(x(slot), TwoDigits(L"%02d/%02d", date.month, date.day));
            gridLine(x(slot));
            slot += buffer.nCount;
        }
        return;
    }
    // A single day needs at least one session here.
    const FenShiSession& first = m_sessions.front();
    // The double modulo keeps the hour in 0 to 23 for zones on either side of UTC: hour 2 in zone
    // -5 gives -3, then 21.
    label(x(0), TwoDigits(L"%02d:%02d", ((first.startHour + zone) % 24 + 24) % 24, first.startMinute));
    gridLine(x(0));
    int lastLabel = x(0);
    // Counts the trading minutes of the sessions already handled. Breaks take up no room on the
    // axis, so a session starting at 13:00 after one of 120 minutes begins at slot 120.
    int offset = 0;
    for (const FenShiSession& session : m_sessions) {
        const int start = session.startHour * 60 + session.startMinute;
        const int end = session.endHour * 60 + session.endMinute;
        // Starts at the first half hour strictly after the session start. From 09:30, minute 570,
        // that is (19 + 1) * 30 = 600, or 10:00, which lies at slot 30 of the session.
        for (int mark = (start / 30 + 1) * 30; mark < end; mark += 30) {
            const int markX = x(offset + mark - start);
            gridLine(markX);
            // Each half hour gets a grid line, but only full hours can get a label, and only with
            // enough room after the last one.
            if (mark % 60 == 0 && markX - lastLabel > kMinLabelGap - 1) {
                label(markX, TwoDigits(L"%02d:%02d", ((mark / 60 + zone) % 24 + 24) % 24, 0));
                lastLabel = markX;
            }
        }
        offset += end - start;
        const int endX = x(offset);
        // A session end too close to the last label loses its text but keeps its grid line.
        if (endX - lastLabel >= kMinLabelGap) {
            label(endX, TwoDigits(L"%02d:%02d", ((session.endHour + zone) % 24 + 24) % 24, session.endMinute));
            lastLabel = endX;
        }
        gridLine(endX);
    }
}

void CFenShiWnd::DrawPriceGrid(CDC& dc) const
{
    const double close = m_fPreviousClose;
    // The percentages below divide by the previous close, so a close that is practically zero
    // draws no grid. With two digits the limit is 0.0001; MainLegendDaysText uses the same limit
    // to say that the close is missing.
    if (!IsPaneShown(0) || m_minutes.empty() || std::fabs(close) < std::pow(10.0, -(m_nDigits + 2))) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const FenShiPane& pane = m_geometry.panes[0];
    const int rightAxis = m_geometry.GetAxisLeft(0);
    std::optional<CRect> lastPriceBox;
    if (ShowsLastPrice()) {
        // LastPriceBox measures with the font selected in the DC, so the small font has to be
        // selected before this call.
        lastPriceBox = LastPriceBox(dc);
    }
    for (int f = -kPriceLevelsEachSide; f <= kPriceLevelsEachSide; ++f) {
        // The two halves are scaled separately, as the close need not be in the middle of the
        // range. With close 10, minimum 9.5 and maximum 11, level -2 is 10 - 0.5 * 2 / 5 = 9.8 and
        // level 3 is 10 + 1 * 3 / 5 = 10.6.
        const double level = f < 0 ? close - (close - pane.minimum) * -f / kPriceLevelsEachSide
                                   : close + (pane.maximum - close) * f / kPriceLevelsEachSide;
        // The level is snapped before its y and percentage are computed, so the line, the price
        // and the percentage all describe the same printed value.
        const double value = SnapPriceToGrid(level, m_nDigits);
        const int y = Px(m_geometry.ValueToY(value, 0));
        const COLORREF colour = f < 0 ? m_palette.fall : f > 0 ? m_palette.rise : m_palette.previousClose;
        if (m_palette.gridLines) {
            DrawLineOverBackground(dc, GetPlotLeft(), GetPlotRight() + 1, y,
                                   f == 0 ? kPreviousCloseLine : m_palette.gridLine, m_palette.background);
        }
        const CString price = FormatFloatPrice(m_nDigits, static_cast<float>(value), true);
        CString percent;
        // The percentage carries no sign; the rise or fall colour tells the direction.
        percent.Format(L"%0.2f%%", std::fabs((value - close) * 100.0 / close));
        const int height = dc.GetTextExtent(price).cy;
        dc.SetTextColor(colour);
        CRect left(0, y - height / 2, m_geometry.axisWidth - 3, y - height / 2 + height);
        dc.DrawText(price, &left, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP);
        CRect right(rightAxis + 3, left.top, rightAxis + m_geometry.axisWidth, left.bottom);
        // The last price's box stands on the right axis: the label it would cover is left out.
        if (lastPriceBox && pxr9::charts::MeetsAnyTag(right, std::span<const CRect>(&*lastPriceBox, 1))) {
            // The price on the left axis has been drawn by now, so only the percentage is dropped.
            continue;
        }
        // The middle level gets a fixed 0.00%, because snapping can move its value slightly away
        // from the close.
        dc.DrawText(f == 0 ? CString(L"0.00%") : percent, &right, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
    }
}

void CFenShiWnd::DrawPriceLines(CDC& dc) const
{
    if (!IsPaneShown(0) || m_minutes.empty()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    std::vector<POINT> prices;
    std::vector<POINT> averages;
    prices.reserve(m_minutes.size());
    averages.reserve(m_minutes.size());
    for (std::size_t i = 0; i < m_minutes.size(); ++i) {
        // Price and average share the x of their minute, so the two lines stay aligned point by
        // point.
        const int x = Px(m_geometry.IndexToX(static_cast<int>(i)));
        prices.push_back(POINT{x, Px(m_geometry.ValueToY(m_minutes[i]->fPrice, 0))});
        averages.push_back(POINT{x, Px(m_geometry.ValueToY(m_minutes[i]->fAveragePrice, 0))});
    }
    CPen pricePen(PS_SOLID, 1, m_palette.priceLine);
    dc.SelectObject(&pricePen);
    dc.Polyline(prices.data(), static_cast<int>(prices.size()));
    CPen averagePen(PS_SOLID, 1, m_palette.averageLine);
    dc.SelectObject(&averagePen);
    // The average is drawn second and covers the price line where they meet.
    dc.Polyline(averages.data(), static_cast<int>(averages.size()));
}

void CFenShiWnd::DrawLastPriceLine(CDC& dc) const
{
    if (!ShowsLastPrice()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_DOT, 1, m_palette.lastPriceLine);
    dc.SelectObject(&pen);
    const int top = m_geometry.GetPaneDrawTop(0);
    const int bottom = m_geometry.GetPaneDrawBottom(0);
    const auto line = [&](int y) {
        dc.MoveTo(GetPlotLeft(), y);
        dc.LineTo(GetPlotRight(), y);
    };
    const float last = LastPrice();
    line(Px(m_geometry.ValueToY(last, 0)));
    for (const bool ask : {true, false}) {
        // ShownQuotePrice gives no value when a quote is not to be shown. Quotes also have to lie
        // strictly inside the pane, or their lines would run into a neighbouring pane.
        if (const std::optional<float> price = ShownQuotePrice(ask); price.has_value()) {
            const int y = Px(m_geometry.ValueToY(*price, 0));
            if (y > top && y < bottom) {
                line(y);
            }
        }
    }
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // Font and text format match those used to measure the box. DrawPriceGrid relies on the same
    // box when it decides which percentage to leave out.
    DrawPriceBox(dc, LastPriceBox(dc), FormatFloatPrice(m_nDigits, last, false), m_palette, DT_LEFT);
}

void CFenShiWnd::DrawBidAskLabels(CDC& dc) const
{
    if (m_palette.bidAskBoxes == BidAskBoxes::None) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int top = m_geometry.GetPaneDrawTop(0);
    const int bottom = m_geometry.GetPaneDrawBottom(0);
    const bool besideAxis = m_palette.bidAskBoxes == BidAskBoxes::BesideAxis;
    const int boxRight = m_geometry.width - m_geometry.axisWidth - 4;
    for (const bool ask : {true, false}) {
        const std::optional<float> price = ShownQuotePrice(ask);
        // Beside the axis both quotes get a box; in the other style only the ask does, at the left
        // edge of the plot.
        if (!price.has_value() || (!ask && !besideAxis)) {
            continue;
        }
        const CString text = FormatFloatPrice(m_nDigits, *price, false);
        const CSize extent = dc.GetTextExtent(text);
        const int width = extent.cx + 5;
        const int y = Px(m_geometry.ValueToY(*price, 0));
        CRect box;
        if (!besideAxis) {
            box = CRect(GetPlotLeft(), y - extent.cy, GetPlotLeft() + width, y);
        } else if (ask) {
            // The ask box stands above its price line and the bid box below, leaving the line
            // itself free. At y 100 with text 12 high, the ask box covers 87 to 99 and the bid box
            // 102 to 114.
            box = CRect(boxRight - width, y - 1 - extent.cy, boxRight, y - 1);
        } else {
            box = CRect(boxRight - width, y + 2, boxRight, y + 2 + extent.cy);
        }
        // A box that overlaps the pane only partly is still drawn; one wholly outside is left out.
        if (box.top < bottom && box.bottom > top) {
            DrawPriceBox(dc, box, text, m_palette, DT_CENTER);
        }
    }
}

// Works out the last price's box on the right axis from the font selected in the DC, so callers
// must select the small font first.
CRect CFenShiWnd::LastPriceBox(CDC& dc) const
{
    const int top = m_geometry.GetPaneDrawTop(0);
    const int bottom = m_geometry.GetPaneDrawBottom(0);
    const float last = LastPrice();
    const int y = Px(m_geometry.ValueToY(last, 0));
    const CSize extent = dc.GetTextExtent(FormatFloatPrice(m_nDigits, last, false));
    const int left = m_geometry.width - m_geometry.axisWidth + 3;
    // The box stands on the price line but is kept inside the pane: with top 20, text height 12
    // and y 25, it would start at 13 and is moved to 20. The inner max keeps the clamp range valid
    // when the pane is lower than the text.
    const int boxTop = std::clamp(y - extent.cy, top, std::max(top, bottom - extent.cy));
    return {left, boxTop, left + extent.cx + 5, boxTop + extent.cy};
}

void CFenShiWnd::DrawVolumeColumns(CDC& dc, const IndicatorObject& object, int pane) const
{
    if (m_minutes.empty()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, kVolumeColumn);
    dc.SelectObject(&pen);
    const bool amount = object.Name() == L"AMOUNT";
    const int zero = Px(m_geometry.ValueToY(0.0, pane));
    for (std::size_t i = 0; i < m_minutes.size(); ++i) {
        const UptrendItem& minute = *m_minutes[i];
        // HitTestIndicator must use the same value, or clicks would not match the columns.
        const double value = amount ? double(minute.fVolume) * minute.fAveragePrice : minute.fVolume;
        const int x = Px(m_geometry.IndexToX(static_cast<int>(i)));
        dc.MoveTo(x, Px(m_geometry.ValueToY(value, pane)));
        // LineTo leaves out its end point, so a column stops one pixel short of the zero position.
        dc.LineTo(x, zero);
    }
}

void CFenShiWnd::DrawSelectionMarks(CDC& dc) const
{
    if (m_pSelected == nullptr || !IsPaneShown(m_nSelectedPane) || !HasDays()) {
        return;
    }
    // Marks thin out as more days share the width: 1 to 10 days give one every 20 minutes, 11 to
    // 20 days one every 40.
    const int step = 20 * ((m_nDaysLoaded + 9) / 10);
    const IndicatorOutput& output = m_pSelected->Output();
    for (int k = 0; k < output.lineCount; ++k) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(k)];
        // The end is the smallest of the line's own end, the end of the data and the allocated
        // size, so no value is read past the array.
        const int end = std::min({line.end, EndDataIndex(), line.capacity});
        for (int i = std::max(line.begin, 0); i < end && line.values != nullptr; ++i) {
            // Counting from minute 0 and not from the line's beginning puts the marks of all the
            // indicator's lines at the same minutes.
            if (i % step != 0) {
                continue;
            }
            const int x = Px(m_geometry.IndexToX(i));
            const int y = Px(m_geometry.ValueToY(line.values[i], m_nSelectedPane));
            dc.FillSolidRect(x - 2, y - 2, 4, 4, m_palette.selectionMark);
        }
    }
}

// --- Overlays -----------------------------------------------------------------------------------

int CFenShiWnd::LegendValueIndex() const
{
    // With no minutes the result is -1. With the cross-hair off, the legend shows the values of
    // the last minute.
    const int last = static_cast<int>(m_minutes.size()) - 1;
    if (!m_bCrossHair || last < 0) {
        return last;
    }
    // A mouse left of the first minute shows the first minute's values, right of the last the last's.
    return std::clamp(m_geometry.XToIndex(m_mouseX), 0, last);
}

// Covers the whole width of the plot and not just the texts, so a repaint also clears what a
// longer legend left behind. It also serves as the first check for clicks on a title.
CRect CFenShiWnd::MainLegendRect() const
{
    const int top = m_geometry.GetPaneBodyTop(0);
    return CRect(GetPlotLeft(), top, GetPlotRight(), top + kLegendBand);
}

CString CFenShiWnd::MainLegendDaysText() const
{
    CString days;
    // Several days show their count; otherwise the date of the newest day is shown, which needs a
    // loaded day, as MainLegendRuns checks.
    if (m_nDaysLoaded > 1) {
        days.Format(LoadLangText(kDaysText), m_nDaysLoaded);
    } else {
        const TimeParts date = DisplayTime(m_days->days[0].nDay);
        days.Format(L"%d-%02d-%02d", date.year, date.month, date.day);
    }
    if (std::fabs(m_fPreviousClose) < std::pow(10.0, -(m_nDigits + 2))) {
        days += L" " + LoadLangText(kNoCloseText);
    }
    return days;
}

// Lays out the main legend anew on each call. Drawing, title clicks and the list of painted texts
// all use this result, so a click always tests the boxes that would be drawn now.
std::vector<CFenShiWnd::MainLegendRun> CFenShiWnd::MainLegendRuns() const
{
    std::vector<MainLegendRun> runs;
    if (!m_bHasCode || !IsPaneShown(0)) {
        return runs;
    }
    // This memory DC serves only to measure text, so the layout can be worked out outside
    // painting, for instance on a click.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    pxr9::gui::SavedDC saved(dc);
    dc.SelectObject(pxr9::gui::NamedFont(m_legendFont));
    const CRect band = MainLegendRect();
    const int bottom = band.top + LegendLineHeight(dc);
    int x = m_geometry.axisWidth + 1 + 11;
    bool ended = false;
    const auto put = [&](const CString& text, COLORREF colour, IndicatorObject* title = nullptr) {
        const int width = dc.GetTextExtent(text).cx;
        // Once a text does not fit, all later ones are dropped too. Without this flag, a shorter
        // value could slip in after a missing one and seem to belong to the wrong indicator.
        ended = ended || x + width > band.right;
        if (ended) {
            return;
        }
        // The box takes the last glyph's ink, which can reach a pixel or two past its advance.
        runs.push_back({{text, pxr9::gui::NamedFont(m_legendFont), CRect(x, band.top, x + width + kInkOverhang, bottom),
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP},
                        colour,
                        title});
        // The next text starts after the advance width plus a gap of 10, so the two extra pixels
        // for the overhang never reach into its box.
        x += width + 10;
    };
    put(LoadLangText(kMainCaptionText), m_palette.legendTitle);
    if (HasDays()) {
        put(MainLegendDaysText(), m_palette.legendTitle);
    }
    const int valueIndex = LegendValueIndex();
    for (const auto& indicator : m_mainIndicators) {
        // Only title runs carry the indicator pointer; the values after them have none and cannot
        // be clicked.
        put(IndicatorTitleText(*indicator, FindChartFormula(indicator->Name())), m_palette.legendTitle,
            indicator.get());
        const IndicatorOutput& output = indicator->Output();
        for (int k = 0; k < output.lineCount; ++k) {
            const IndicatorLine& line = output.lines[static_cast<std::size_t>(k)];
            if (IsListedLine(line)) {
                put(LegendLineText(*indicator, line, valueIndex, true, m_nDigits), line.colour);
            }
        }
    }
    return runs;
}

std::vector<pxr9::gui::PaintedCaption> CFenShiWnd::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    for (const MainLegendRun& run : MainLegendRuns())
        texts.push_back(run.caption);
    return texts;
}

void CFenShiWnd::DrawMainLegend(CDC& dc)
{
    pxr9::gui::SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    for (const MainLegendRun& run : MainLegendRuns()) {
        dc.SetTextColor(run.colour);
        pxr9::gui::DrawPaintedCaption(dc, run.caption);
    }
}

IndicatorObject* CFenShiWnd::HitTestMainLegend(CPoint point)
{
    if (!MainLegendRect().PtInRect(point)) {
        return nullptr;
    }
    for (const MainLegendRun& run : MainLegendRuns()) {
        const CRect& box = run.caption.box;
        // The band check above has settled y, so only x is compared. The right edge is exclusive,
        // and a click in the gap between texts selects nothing.
        if (run.title != nullptr && point.x >= box.left && point.x < box.right) {
            return run.title;
        }
    }
    return nullptr;
}

// True for the plot of any pane, not just the main one. Code that dereferences the result of
// HitTest relies on this check having passed.
bool CFenShiWnd::MouseInPlot() const
{
    const auto hit = m_geometry.HitTest(m_mouse.x, m_mouse.y);
    return hit.has_value() && hit->area == 2;
}

// The index is not clamped and can lie outside the minutes when the mouse is beyond the data;
// callers have to check it. LegendValueIndex clamps instead.
int CFenShiWnd::CrossHairIndex() const
{
    return m_geometry.XToIndex(m_mouseX);
}

// The index must be valid, as it is used unchecked.
CString CFenShiWnd::MinuteTimeText(int index, bool withDate) const
{
    const TimeParts t = DisplayTime(m_minutes[static_cast<std::size_t>(index)]->nTime);
    CString text;
    if (withDate) {
        text.Format(L"%02d/%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
    } else {
        text.Format(L"%02d:%02d", t.hour, t.minute);
    }
    return text;
}

// May be called only while MouseInPlot holds, since the hit is dereferenced without a test.
CString CFenShiWnd::CrossHairValueText() const
{
    const FenShiHit hit = *m_geometry.HitTest(m_mouse.x, m_mouse.y);
    const double value = m_geometry.YToValue(m_mouse.y, hit.pane);
    if (hit.pane == 0) {
        return FormatFloatPrice(m_nDigits, static_cast<float>(value), true);
    }
    return IndicatorPanePainter(*this, m_palette).FormatCrossHairValue(PaneIndicator(hit.pane), hit.pane, value);
}

// Returns nothing when the mouse is outside the plots, otherwise the value label first and then
// the time label if a minute lies under the mouse. DrawCrossHairLabels depends on this order. The
// cross-hair switch is not consulted, so the labels follow the mouse even with the lines off.
std::vector<CRect> CFenShiWnd::CrossHairLabelRects(CDC& dc) const
{
    std::vector<CRect> rects;
    if (!m_bHasCode || !HasDays() || !MouseInPlot()) {
        return rects;
    }
    const FenShiHit hit = *m_geometry.HitTest(m_mouse.x, m_mouse.y);
    const CSize extent = dc.GetTextExtent(CrossHairValueText());
    const int left = m_geometry.width - m_geometry.axisWidth + 3;
    // The label sits above the mouse but is held inside the pane; the max covers panes lower than
    // the text.
    const int top =
        std::clamp(m_mouse.y - extent.cy, m_geometry.GetPaneDrawTop(hit.pane),
                   std::max(m_geometry.GetPaneDrawTop(hit.pane), m_geometry.GetPaneDrawBottom(hit.pane) - extent.cy));
    rects.emplace_back(left, top, left + extent.cx + 5, top + extent.cy);
    const int index = CrossHairIndex();
    if (index >= 0 && index < static_cast<int>(m_minutes.size())) {
        const CSize timeExtent = dc.GetTextExtent(MinuteTimeText(index, m_nDaysLoaded > 1));
        const int width = timeExtent.cx + 5;
        // Near the right edge the time label stops following the mouse: in a window 800 wide, a
        // label 60 wide starts at 740 at most.
        const int x = std::min(m_mouse.x, m_geometry.width - width);
        rects.emplace_back(x, m_geometry.timeAxisTop, x + width, m_geometry.timeAxisTop + kTimeLabelHeight);
    }
    return rects;
}

void CFenShiWnd::DrawCrossHairLabels(CDC& dc) const
{
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    // The font has to be in place before the rectangles are computed, as their size comes from the
    // text extent.
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const std::vector<CRect> rects = CrossHairLabelRects(dc);
    if (rects.empty()) {
        return;
    }
    DrawPriceBox(dc, rects[0], CrossHairValueText(), m_palette, DT_CENTER);
    if (rects.size() > 1) {
        DrawPriceBox(dc, rects[1], MinuteTimeText(CrossHairIndex(), m_nDaysLoaded > 1), m_palette, DT_CENTER);
    }
}

void CFenShiWnd::DrawCrossHairLines(CDC& dc) const
{
    if (!m_bCrossHair || !MouseInPlot()) {
        return;
    }
    dc.FillSolidRect(GetPlotLeft(), m_mouse.y, GetPlotRight() - GetPlotLeft(), 1, m_palette.crossHair);
    // The vertical line runs through all panes down to the time axis, while the horizontal one
    // marks the value in the pane under the mouse.
    dc.FillSolidRect(m_mouse.x, 0, 1, m_geometry.timeAxisTop - 1, m_palette.crossHair);
}

void CFenShiWnd::UpdateDataBoxSide()
{
    // The box starts on the left and moves to the other side when the mouse comes near it.
    const int axis = m_geometry.axisWidth;
    // With an axis width of 60 and a window of 800, the left box spans 61 to 121 and moves right
    // once the mouse is at 121 or less. It returns at 679 or more, and between the two limits it
    // stays where it is, so it does not flicker.
    if (m_bDataBoxLeft && m_mouse.x <= 2 * axis + 1) {
        m_bDataBoxLeft = false;
    } else if (!m_bDataBoxLeft && m_mouse.x >= m_geometry.width - 2 * axis - 1) {
        m_bDataBoxLeft = true;
    }
}

CRect CFenShiWnd::DataBoxRect(CDC& dc) const
{
    // An empty rectangle stands for no box, and DrawDataBox and CollectOverlayRects both test for
    // it.
    if (!m_bCrossHair || !MouseInPlot() || m_infoTexts.empty()) {
        return CRect();
    }
    const int x = m_bDataBoxLeft ? m_geometry.axisWidth + 1 : m_geometry.width - 2 * m_geometry.axisWidth - 1;
    // Each text takes one row, measured with the DC's font, so callers select the value font
    // first.
    const int rowHeight = dc.GetTextExtent(L"0").cy;
    const int top = m_geometry.GetPaneBodyTop(0);
    return CRect(x, top, x + m_geometry.axisWidth, top + rowHeight * static_cast<int>(m_infoTexts.size()));
}

void CFenShiWnd::DrawDataBox(CDC& dc) const
{
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const CRect box = DataBoxRect(dc);
    if (box.IsRectEmpty()) {
        return;
    }
    CPen pen(PS_SOLID, 1, m_palette.dataBoxFrame);
    CBrush fill(m_palette.dataBoxFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&fill);
    dc.Rectangle(&box);
    // The height was built as row height times number of texts, so this division is exact, and the
    // check for an empty box rules out zero texts.
    const int rowHeight = box.Height() / static_cast<int>(m_infoTexts.size());
    for (std::size_t k = 0; k < m_infoTexts.size(); ++k) {
        CRect row(box.left, box.top + static_cast<int>(k) * rowHeight, box.right,
                  box.top + static_cast<int>(k + 1) * rowHeight);
        dc.SetTextColor(m_infoTexts[k].second);
        dc.DrawText(m_infoTexts[k].first, &row, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

COLORREF CFenShiWnd::GetPriceColour(double value, double reference) const
{
    TradeTimeInfo info;
    // Three digits are assumed when the trade info is missing or gives none.
    const int digits = CData::GetInstance()->GetTradeTimeInfo(0, m_nCodeId, info) && info.digits > 0 ? info.digits : 3;
    // Differences below a tenth of the last digit count as unchanged, 0.0001 for three digits, so
    // float rounding does not colour a price that has not moved.
    const double tolerance = std::pow(10.0, -(digits + 1));
    // Zero stands for an unchanged price and is passed on as such to DataBoxPriceColour.
    COLORREF moved = 0;
    if (value - reference > tolerance) {
        moved = m_palette.rise;
    } else if (value - reference < -tolerance) {
        moved = m_palette.fall;
    }
    return pxr9::intraday::DataBoxPriceColour(m_palette, moved);
}

// Rebuilds the rows of the data box from the minute under the mouse. It has to run after each
// change of the mouse position or the cross-hair switch, since drawing uses the stored texts.
void CFenShiWnd::UpdateInfoText()
{
    // Clearing first means that an early return leaves no rows, which makes DataBoxRect return an
    // empty box.
    m_infoTexts.clear();
    if (!m_bHasCode || !HasDays() || !m_bCrossHair || !MouseInPlot()) {
        return;
    }
    const int index = CrossHairIndex();
    if (index < 0 || index >= static_cast<int>(m_minutes.size())) {
        return;
    }
    const UptrendItem& minute = *m_minutes[static_cast<std::size_t>(index)];
    const double close = m_fPreviousClose;
    // Captions and values are separate rows in turn, each with its own colour.
    const auto add = [this](const CString& text, COLORREF colour) { m_infoTexts.emplace_back(text, colour); };
    add(LoadLangText(kDataBoxCaptionText), m_palette.dataBoxCaption);
    add(m_days->days[0].strDisplayName, m_palette.dataBoxText);
    add(LoadLangText(kTimeText), m_palette.dataBoxText);
    add(MinuteTimeText(index, false), m_palette.dataBoxText);
    const COLORREF priceColour = GetPriceColour(minute.fPrice, close);
    add(LoadLangText(kPriceText), m_palette.dataBoxText);
    add(FormatFloatPrice(m_nDigits, minute.fPrice, true), priceColour);
    add(LoadLangText(kChangeText), m_palette.dataBoxText);
    add(FormatFloatPrice(m_nDigits, static_cast<float>(minute.fPrice - close), true), priceColour);
    add(LoadLangText(kChangePercentText), kChangePercentCaption);
    // The dashes stay when the close is zero, as there is nothing to divide by.
    CString percent = L"---";
    if (std::fabs(close) > 0.0) {
        percent.Format(L"%.2f%%", (minute.fPrice - close) * 100.0 / close);
    }
    add(percent, priceColour);
    const int kind = m_days->days[0].nCategoryHigh;
    // Kinds 4 and 8 go without volume, average and amount, which leaves 10 rows instead of 16.
    if (kind != 4 && kind != 8) {
        add(LoadLangText(kVolumeText), m_palette.dataBoxText);
        add(FormatVolume(minute.fVolume), m_palette.dataBoxText);
        add(LoadLangText(kAverageText), m_palette.dataBoxText);
        add(FormatFloatPrice(m_nDigits, minute.fAveragePrice, true), GetPriceColour(minute.fAveragePrice, close));
        add(LoadLangText(kind == 1 ? kAmountText : kValueText), m_palette.dataBoxText);
        add(FormatAmount(minute.fVolume * minute.fAveragePrice), m_palette.dataBoxText);
    }
}

// Gathers the areas the overlays take up in the current state. OnMouseMove calls it before and
// after an update, so both the old and the new places are repainted.
void CFenShiWnd::CollectOverlayRects(std::vector<CRect>& rects)
{
    rects.push_back(MainLegendRect());
    const IndicatorPanePainter painter(*this, m_palette);
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        painter.CollectPaneLegendRects(rects, pane, m_legends[static_cast<std::size_t>(pane)]);
    }
    // A negative mouse x leaves only the legend areas, without labels, lines or box.
    if (m_pScreen == nullptr || m_mouse.x < 0) {
        return;
    }
    if (MouseInPlot()) {
        // These strips are added even when the cross-hair is off; that costs a small repaint and
        // shows nothing new.
        rects.emplace_back(GetPlotLeft(), m_mouse.y, GetPlotRight(), m_mouse.y + 1);
        rects.emplace_back(m_mouse.x, 0, m_mouse.x + 1, m_geometry.timeAxisTop);
    }
    // The overlay layer's DC is needed here only to measure text. Once obtained, it must be given
    // back through ReleaseChildDC.
    CDC* dc = m_pScreen->GetChildDC(2, this);
    if (dc == nullptr) {
        return;
    }
    {
        // The inner block ends the saved state before the DC is released below.
        pxr9::gui::SavedDC saved(*dc);
        CFont small;
        small.CreateFontIndirect(&m_palette.smallFont);
        dc->SelectObject(&small);
        for (const CRect& rect : CrossHairLabelRects(*dc)) {
            rects.push_back(rect);
        }
        CFont value;
        value.CreateFontIndirect(&m_palette.valueFont);
        // Labels and data box are measured with the fonts they are drawn in, small and value font
        // in turn; with another font the areas would not match what is on the screen.
        dc->SelectObject(&value);
        if (const CRect box = DataBoxRect(*dc); !box.IsRectEmpty()) {
            rects.push_back(box);
        }
    }
    m_pScreen->ReleaseChildDC(2, dc);
}
