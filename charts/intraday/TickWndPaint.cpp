// CTickWnd painting: layer 0 the chart (background, time band, title, price lines and tags, the
// tick line), layer 2 what follows the mouse (selection box, cross-hair lines and labels, data
// box). Painters select their own pens, brushes and fonts for one call.

#include "charts/intraday/TickWnd.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/PaneHitTest.h"
#include "charts/intraday/PanelColours.h"
#include "charts/intraday/TickPriceTags.h"
#include "charts/intraday/TickTimeLabels.h"
#include "charts/widgets/IndicatorFormat.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/PriceText.h"
#include "marketdata/TradeTimeInfo.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SavedDC.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using pxr9::drawing::RoundFloatSnap;
using pxr9::gui::SavedDC;

namespace {

// Configuration colour slots of the chart scheme.
constexpr int kTimeBandSlot = 4;
constexpr int kNeutralTextSlot = 36;
// Language texts.
constexpr UINT kTitleText = 20588;
constexpr UINT kInfoHeadText = 20908;
constexpr UINT kInfoTimeText = 20576;
constexpr UINT kInfoPriceText = 20580;
constexpr UINT kInfoChangeText = 20912;
constexpr UINT kInfoPercentText = 20916;
constexpr UINT kInfoVolumeText = 20584;
constexpr UINT kInfoAmountText = 20920;
constexpr UINT kInfoTurnoverText = 20924;

// The slot is used unchecked, so it has to lie within the scheme table.
COLORREF Scheme(int slot)
{
    return CConfig::GetInstance()->m_clrScheme[static_cast<std::size_t>(slot)];
}

// Neither a missing number nor zero counts as a value. Quotes and the previous close go through
// this test before they are drawn, formatted or divided by.
bool IsValue(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits != 0xFFFFFFFFu && !pxr9::marketdata::IsZeroAt(6, value);
}

// Has to agree with the test of the same name in the data part, which keeps the largest volume at
// zero for these kinds.
bool HasNoVolume(std::uint8_t kind)
{
    return kind == 4 || kind == 8;
}

// A price tag: rounded box in the tag colours with the text centred.
void DrawTag(CDC& dc, const pxr9::intraday::IntradayPalette& palette, const CRect& box, const CString& text)
{
    CPen pen(PS_SOLID, 1, palette.priceBoxFrame);
    CBrush brush(palette.priceBoxFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.RoundRect(&box, CPoint(2, 2));
    dc.SetTextColor(palette.priceBoxText);
    // DrawText wants a rectangle it may write to, so it gets a copy.
    CRect textRect = box;
    dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

CString MinuteText(std::int32_t time)
{
    TimeParts parts;
    SplitLocalTime(time, parts);
    CString text;
    text.Format(L"%02d:%02d", parts.hour, parts.minute);
    return text;
}

} // namespace

// Sets the width of the price tags from a sample text in the value font. With no screen or device
// context at hand the former width stays.
void CTickWnd::MeasureAxisTextWidth()
{
    if (m_pScreen == nullptr) {
        return;
    }
    CDC* dc = m_pScreen->GetChildDC(2, this);
    if (dc == nullptr) {
        return;
    }
    {
        // The inner block ends before the context is released, so the saved state is restored
        // while the context is still ours.
        SavedDC saved(*dc);
        CFont font;
        font.CreateFontIndirect(&m_palette.valueFont);
        dc->SelectObject(&font);
        m_geometry.priceTagWidth = dc->GetTextExtent(CString(L"8888.88")).cx;
    }
    m_pScreen->ReleaseChildDC(2, dc);
}

// Layers 0 and 2 are always painted by the chart. Layers 1 and -1 belong to the drawing tools and
// are claimed only while these have lines or feedback to show.
BOOL CTickWnd::DrawsOnLayer(int layerId) const
{
    switch (layerId) {
    case 0:
    case 2:
        return TRUE;
    case 1:
        return HasTicks() && m_drawTools.HasLines() ? TRUE : FALSE;
    case -1:
        return HasTicks() && m_drawTools.PaintsFeedback() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

void CTickWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    // The drawing tools get the context as it came; the saved state and the transparent background
    // mode below are for the chart's own painting.
    if (layerId == 1 || layerId == -1) {
        if (HasTicks()) {
            if (layerId == 1) {
                m_drawTools.PaintLines(*pDC);
            } else {
                m_drawTools.PaintFeedback(*pDC);
            }
        }
        return;
    }
    SavedDC saved(*pDC);
    pDC->SetBkMode(TRANSPARENT);
    if (layerId == 0) {
        PaintChart(*pDC);
    } else if (layerId == 2) {
        PaintOverlays(*pDC);
    }
}

// Paints from back to front. The background, the time band and the title do not depend on ticks,
// apart from the band needing a window; everything after them needs ticks and a visible price
// pane.
void CTickWnd::PaintChart(CDC& dc)
{
    dc.FillSolidRect(0, 0, m_geometry.width, m_geometry.height, m_palette.background);
    if (!m_bCodeSet) {
        return;
    }
    PaintTimeBand(dc);
    if (m_geometry.panes[0].shown) {
        CFont font;
        font.CreateFontIndirect(&m_palette.smallFont);
        dc.SelectObject(&font);
        dc.SetTextColor(m_palette.legendTitle);
        const CString text = LoadLangText(kTitleText);
        CRect title(m_geometry.GetPlotLeft(), 0, m_geometry.GetPlotRight(), pxr9::intraday::LegendLineHeight(dc));
        if (title.left + dc.GetTextExtent(text).cx <= title.right) { // whole or not at all
            dc.DrawText(text, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (!HasTicks() || !m_geometry.panes[0].shown) {
        return;
    }
    // The tags are placed first: the value axis leaves out the labels they cover.
    const std::vector<PriceTag> tags = LayOutPriceTags(dc);
    // Grid and labels go down first, so that the price lines and the tick line are drawn over
    // them.
    PaintPriceAxis(dc, tags);
    PaintPriceLines(dc);
    PaintTickLine(dc);
    PaintPriceTags(dc, tags); // over the tick line, which would cross them
    PaintIndicatorPanes(dc);
}

// Draws the frame of the band, then the time labels with their vertical grid lines.
void CTickWnd::PaintTimeBand(CDC& dc)
{
    // This exit has to come before the vectors are sized: a count of -1 cast to an unsigned size
    // would ask for an enormous one.
    if (m_nCount == -1) {
        return;
    }
    const int top = m_geometry.timeAxisTop;
    const int right = m_geometry.width - m_geometry.axisWidth;
    {
        CPen pen(PS_SOLID, 1, Scheme(kTimeBandSlot));
        dc.SelectObject(&pen);
        dc.MoveTo(m_geometry.GetPlotLeft(), top + Geometry::kTimeBandHeight);
        dc.LineTo(right, top + Geometry::kTimeBandHeight);
        dc.MoveTo(m_geometry.GetPlotLeft(), top);
        dc.LineTo(right, top);
    }
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    // The font is selected before the labels are placed, because the placing measures its texts
    // with this context.
    dc.SelectObject(&font);
    dc.SetTextColor(m_palette.axisText);
    std::vector<int> xs(static_cast<std::size_t>(m_nCount));
    std::vector<TimeParts> times(static_cast<std::size_t>(m_nCount));
    for (int i = 0; i < m_nCount; ++i) {
        // Rounded just as in PaintTickLine, so a label and its grid line stand exactly at the
        // tick's point.
        xs[static_cast<std::size_t>(i)] =
            RoundFloatSnap(static_cast<float>(m_geometry.IndexToX(m_geometry.firstIndex + i)));
        SplitLocalTime(GetTick(i).nTime, times[static_cast<std::size_t>(i)]);
    }
    const auto labels = pxr9::intraday::PlaceTickTimeLabels(
        xs, times, [&dc](const CString& text) { return static_cast<int>(dc.GetTextExtent(text).cx); });
    CPen gridPen(PS_SOLID, 1, m_palette.gridLine);
    for (const pxr9::intraday::TickTimeLabel& label : labels) {
        CRect box(label.x, top, m_geometry.GetPlotRight(), top + Geometry::kTimeBandHeight);
        // A label that would be cut off at the right edge is left out together with its grid line.
        // At x 580 with the plot ending at 600, a text 30 wide is skipped.
        if (box.Width() < label.width) {
            continue;
        }
        if (m_palette.gridLines) {
            dc.SelectObject(&gridPen);
            dc.MoveTo(label.x, m_geometry.GetPaneDrawTop(0));
            dc.LineTo(label.x, top);
            // The line is interrupted for 16 pixels from the top of the band, so it does not run
            // through the time text.
            dc.MoveTo(label.x, top + 16);
            dc.LineTo(label.x, m_geometry.height);
        }
        dc.DrawText(label.text, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

// The price pane has no indicator object, hence the null; the tag boxes are handed over so that
// axis labels do not run into them.
void CTickWnd::PaintPriceAxis(CDC& dc, std::span<const PriceTag> tags)
{
    std::vector<CRect> boxes;
    for (const PriceTag& tag : tags) {
        boxes.push_back(tag.box);
    }
    const pxr9::intraday::IndicatorPanePainter painter(m_paneChart, m_palette);
    painter.DrawPaneGrid(dc, nullptr, 0, boxes);
}

// Joins the ticks of the window with a line. The caller has made sure that there is at least one.
void CTickWnd::PaintTickLine(CDC& dc)
{
    std::vector<POINT> points(static_cast<std::size_t>(m_nCount));
    for (int i = 0; i < m_nCount; ++i) {
        points[static_cast<std::size_t>(i)] = {
            RoundFloatSnap(static_cast<float>(m_geometry.IndexToX(m_geometry.firstIndex + i))),
            RoundFloatSnap(static_cast<float>(m_geometry.ValueToY(GetTick(i).fPrice, 0)))};
    }
    CPen pen(PS_SOLID, 1, m_palette.priceLine);
    dc.SelectObject(&pen);
    // A polyline needs two points, so a lone tick is shown as a single pixel.
    if (points.size() == 1) {
        dc.SetPixel(points[0], m_palette.priceLine);
        return;
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

// Within a pane the columns lie over the grid and the formula lines over the columns. The
// selection marks come last, on top of all panes.
void CTickWnd::PaintIndicatorPanes(CDC& dc)
{
    const pxr9::intraday::IndicatorPanePainter painter(m_paneChart, m_palette);
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (!m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            continue;
        }
        const IndicatorObject* indicator = GetPaneIndicator(pane);
        painter.DrawPaneGrid(dc, indicator, pane);
        // Columns come straight from the ticks, so they appear even when the formula has produced
        // no lines.
        if (indicator != nullptr && pxr9::intraday::IsVolumeLike(indicator->Name())) {
            PaintVolumeColumns(dc, *indicator, pane);
        }
        painter.DrawIndicatorLines(dc, indicator, pane, m_legends[static_cast<std::size_t>(pane)]);
    }
    PaintSelectionMarks(dc);
}

// Draws one vertical line per tick between its value and the zero level of the pane.
void CTickWnd::PaintVolumeColumns(CDC& dc, const IndicatorObject& indicator, int pane) const
{
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, pxr9::intraday::kVolumeColumn);
    dc.SelectObject(&pen);
    const bool amount = indicator.Name() == L"AMOUNT";
    // The zero level is the same for every column, so it is worked out once.
    const int zero = RoundFloatSnap(static_cast<float>(m_geometry.ValueToY(0.0, pane)));
    for (int i = 0; i < m_nCount; ++i) {
        const TickItem& tick = GetTick(i);
        // Widened before the multiplication, so large amounts keep their precision;
        // HitTestIndicator works out the same product.
        const double value = amount ? double(tick.fVolume) * tick.fPrice : tick.fVolume;
        const int x = RoundFloatSnap(static_cast<float>(m_geometry.IndexToX(m_geometry.firstIndex + i)));
        dc.MoveTo(x, RoundFloatSnap(static_cast<float>(m_geometry.ValueToY(value, pane))));
        dc.LineTo(x, zero);
    }
}

// The x passed in is where DrawPaneLegend stopped, so this text continues the same line.
void CTickWnd::PaintVolumeLegend(CDC& dc, const IndicatorObject* indicator, int pane, int x) const
{
    // A volume pane without formula lines names the volume or amount of the tick in the legend.
    const int offset = GetLegendOffset();
    // When the formula has lines, their own legend entries already give the values. The offset
    // test also covers a window without ticks, for which GetLegendOffset returns 0.
    if (indicator == nullptr || !pxr9::intraday::IsVolumeLike(indicator->Name()) || indicator->Output().lineCount > 0 ||
        offset < 0 || offset >= m_nCount) {
        return;
    }
    const TickItem& tick = GetTick(offset);
    CString text;
    if (indicator->Name() == L"AMOUNT") {
        text.Format(L"AMOUNT:%s", FormatAmount(tick.fVolume * tick.fPrice).GetString());
    } else {
        text.Format(L"VOL:%s", FormatVolume(tick.fVolume).GetString());
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.tickVolumeText);
    const int top = m_geometry.GetPaneBodyTop(pane);
    CRect box(x, top, m_geometry.GetPlotRight(), top + pxr9::intraday::LegendLineHeight(dc));
    dc.DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// Puts small squares on the lines of the selected indicator.
void CTickWnd::PaintSelectionMarks(CDC& dc)
{
    if (m_pSelected == nullptr || m_nSelectedPane < 1 || !HasTicks()) {
        return;
    }
    // A tenth of the count, rounded up, keeps the marks to about ten a line: 95 ticks give a step
    // of 10. The step is at least 1 because there are ticks, so the remainder below is defined.
    const int step = (m_nCount + 9) / 10;
    const int first = m_geometry.firstIndex;
    const IndicatorOutput& output = m_pSelected->Output();
    for (int l = 0; l < output.lineCount; ++l) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(l)];
        if (line.values == nullptr) {
            continue;
        }
        // Line values are indexed by buffer position, not by window offset, so the loop runs where
        // the line's own span and the window overlap.
        for (int i = std::max(line.begin, first); i < std::min(line.end, first + m_nCount); ++i) {
            // Testing the buffer position instead of the offset keeps the marks on the same ticks
            // when the window moves along an unchanged buffer.
            if (i % step != 0) {
                continue;
            }
            const int x = RoundFloatSnap(static_cast<float>(m_geometry.IndexToX(i)));
            const int y = RoundFloatSnap(static_cast<float>(m_geometry.ValueToY(line.values[i], m_nSelectedPane)));
            // The square is 5 pixels wide and starts 2 before the point, which puts the point in
            // its centre.
            dc.FillSolidRect(x - 2, y - 2, 5, 5, m_palette.selectionMark);
        }
    }
}

// Works out boxes and texts without drawing them, so that the axis can be painted around the tags
// first. The last price comes first in the list and is placed first; the buy and sell tags are
// laid out with its box known.
std::vector<CTickWnd::PriceTag> CTickWnd::LayOutPriceTags(CDC& dc) const
{
    std::vector<PriceTag> tags;
    if (!ShowsPriceLines()) {
        return tags;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    dc.SelectObject(&font);
    const pxr9::intraday::TickPriceTags place(m_geometry);
    const CString lastText = FormatFloatPrice(m_nDigits, m_quote.quote.fPrice, false);
    const CRect lastBox = place.LastPrice(dc.GetTextExtent(lastText), PriceY(m_quote.quote.fPrice));
    tags.push_back({lastBox, lastText});
    const float buy = m_quote.quote.fBuy;
    const float sell = m_quote.quote.fSell;
    // The two quote tags are placed in relation to each other, so without both prices only the
    // last price gets a tag.
    if (!IsValue(buy) || !IsValue(sell)) {
        return tags;
    }
    const CString buyText = FormatFloatPrice(m_nDigits, buy, false);
    const CString sellText = FormatFloatPrice(m_nDigits, sell, false);
    const auto quoteTags = place.BidAsk(dc.GetTextExtent(buyText), PriceY(buy), dc.GetTextExtent(sellText),
                                        PriceY(sell), buy > sell, lastBox);
    const int top = m_geometry.GetPaneDrawTop(0);
    const int bottom = m_geometry.GetPaneDrawBottom(0);
    // A tag stays if at least part of it lies in the pane; touching the edge is not enough. With
    // the pane's top at 20, a box ending at 20 is out and one ending at 21 is in.
    const auto inPane = [top, bottom](const CRect& box) { return top < box.bottom && box.top < bottom; };
    if (m_bShowAskLine && inPane(quoteTags.buy)) {
        tags.push_back({quoteTags.buy, buyText});
    }
    if (m_bShowBidLine && inPane(quoteTags.sell)) {
        tags.push_back({quoteTags.sell, sellText});
    }
    return tags;
}

// The quote is the market now, so its lines and tags make sense only while the window stands at
// the live end.
bool CTickWnd::ShowsPriceLines() const
{
    return m_nAnchor == -1 && m_quote.nValid && IsValue(m_quote.quote.fPrice);
}

// Lines and tags both take their height from here, which keeps a tag level with its line.
int CTickWnd::PriceY(float price) const
{
    return RoundFloatSnap(static_cast<float>(m_geometry.ValueToY(price, 0)));
}

void CTickWnd::PaintPriceLines(CDC& dc)
{
    if (!ShowsPriceLines()) {
        return;
    }
    const int top = m_geometry.GetPaneDrawTop(0);
    const int bottom = m_geometry.GetPaneDrawBottom(0);
    const int plotLeft = m_geometry.GetPlotLeft();
    const int plotRight = m_geometry.GetPlotRight();
    CPen pen(PS_DOT, 1, m_palette.lastPriceLine);
    dc.SelectObject(&pen);
    const auto line = [&](int y) {
        dc.MoveTo(plotLeft, y);
        dc.LineTo(plotRight - 1, y);
    };
    // Drawn without a check of the pane's edges, because ComputeExtremes takes the live price into
    // the range. Buy and sell are not part of that range and are therefore tested below.
    line(PriceY(m_quote.quote.fPrice));
    const float buy = m_quote.quote.fBuy;
    const float sell = m_quote.quote.fSell;
    if (m_bShowAskLine && IsValue(buy) && PriceY(buy) > top && PriceY(buy) < bottom) {
        line(PriceY(buy));
    }
    if (m_bShowBidLine && IsValue(sell) && PriceY(sell) > top && PriceY(sell) < bottom) {
        line(PriceY(sell));
    }
}

void CTickWnd::PaintPriceTags(CDC& dc, std::span<const PriceTag> tags)
{
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    dc.SelectObject(&font);
    for (const PriceTag& tag : tags) {
        DrawTag(dc, m_palette, tag.box, tag.text);
    }
}

// --- Layer 2 -------------------------------------------------------------------------------------------

void CTickWnd::PaintOverlays(CDC& dc)
{
    if (!m_bCodeSet || m_nCount == -1) {
        return;
    }
    PaintSelectionBox(dc);
    const pxr9::intraday::IndicatorPanePainter painter(m_paneChart, m_palette);
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            const IndicatorObject* indicator = GetPaneIndicator(pane);
            // The legend returns the x where it ended, and the volume text goes on from there.
            const int x = painter.DrawPaneLegend(dc, indicator, pane, m_legends[static_cast<std::size_t>(pane)]);
            PaintVolumeLegend(dc, indicator, pane, x);
        }
    }
    // The cross-hair and the data box come last, so they cover the legends and not the other way
    // round.
    PaintCrossHair(dc);
    PaintDataBox(dc);
}

void CTickWnd::PaintSelectionBox(CDC& dc)
{
    if (!m_bSelectionBox) {
        return;
    }
    CPen pen(PS_SOLID, 1, m_palette.crossHair);
    dc.SelectObject(&pen);
    // The hollow brush leaves the chart inside the box visible.
    dc.SelectStockObject(NULL_BRUSH);
    // The drag may run in any direction, so the corners are sorted first. Rectangle leaves out its
    // right and bottom edge, hence the added 1: from (50, 40) to (30, 60) the call gets 30, 40,
    // 51, 61.
    dc.Rectangle(std::min(m_boxStart.x, m_boxCurrent.x), std::min(m_boxStart.y, m_boxCurrent.y),
                 std::max(m_boxStart.x, m_boxCurrent.x) + 1, std::max(m_boxStart.y, m_boxCurrent.y) + 1);
}

// Only the two lines depend on the cross-hair being switched on. The value and time tags are drawn
// for any pointer in a plot area that stands over a tick.
void CTickWnd::PaintCrossHair(CDC& dc)
{
    int pane = -1;
    pxr9::intraday::TickArea area{};
    if (!m_geometry.HitTest(m_nMouseX, m_nMouseY, pane, area) || area != pxr9::intraday::TickArea::Plot) {
        return;
    }
    if (m_bCrossHair) {
        CPen pen(PS_SOLID, 1, m_palette.crossHair);
        dc.SelectObject(&pen);
        dc.MoveTo(m_geometry.GetPlotLeft(), m_nMouseY);
        dc.LineTo(m_geometry.GetPlotRight() - 1, m_nMouseY);
        dc.MoveTo(m_nMouseX, 0);
        dc.LineTo(m_nMouseX, m_geometry.height - 1);
    }
    const int index = m_geometry.XToIndex(m_nMouseX);
    // Over the blank beside the ticks there is no time to name, so the tags are left out while the
    // lines stay.
    if (index < m_geometry.firstIndex || index >= m_geometry.firstIndex + m_nCount) {
        return;
    }
    CFont font;
    font.CreateFontIndirect(&m_palette.valueFont);
    dc.SelectObject(&font);
    const float value = m_geometry.YToValue(m_nMouseY, pane);
    CString valueText;
    // An indicator with an entry in the format table shows its value with that entry's precision;
    // the price pane and other formulas use the price format.
    const IndicatorFormatEntry* format = pane > 0 ? FindIndicatorFormat(GetPaneIndicator(pane)->Name()) : nullptr;
    if (format != nullptr) {
        FormatIndicatorValue(valueText, format->valuePrecision, value, m_nDigits);
    } else {
        valueText = FormatFloatPrice(m_nDigits, value, true);
    }
    const CRect valueBox =
        pxr9::intraday::TickPriceTags(m_geometry).CrossHairValue(dc.GetTextExtent(valueText), m_nMouseY, pane);
    DrawTag(dc, m_palette, valueBox, valueText);

    const CString timeText = MinuteText(GetTick(index - m_geometry.firstIndex).nTime);
    const int timeWidth = dc.GetTextExtent(timeText).cx;
    CRect timeBox(m_nMouseX, m_geometry.timeAxisTop, m_nMouseX + timeWidth,
                  m_geometry.timeAxisTop + Geometry::kTimeBandHeight);
    // A box past the plot's edge is pushed back: with the edge at 600, a text 30 wide at x 580
    // moves from 580-610 to 570-600. The widening is added after the shift, so it may reach past
    // the edge.
    if (timeBox.right > m_geometry.GetPlotRight()) {
        timeBox.OffsetRect(m_geometry.GetPlotRight() - timeBox.right, 0);
    }
    timeBox.right += pxr9::intraday::kTickTagWidening;
    DrawTag(dc, m_palette, timeBox, timeText);
}

// Moves the data box to the other side only when the pointer comes within its width of the edge it
// stands at. With a plot from 0 to 600 and a width of 60, a box on the left leaves at x 60 and one
// on the right at x 540. Between these the box stays put, so it does not flicker from side to
// side.
void CTickWnd::UpdateDataBoxSide()
{
    if (m_bDataBoxLeft && m_nMouseX <= m_geometry.GetPlotLeft() + m_geometry.axisWidth) {
        m_bDataBoxLeft = false;
    } else if (!m_bDataBoxLeft && m_nMouseX >= m_geometry.GetPlotRight() - m_geometry.axisWidth) {
        m_bDataBoxLeft = true;
    }
}

// The height is an estimate from the font size. PaintDataBox uses only the left and top of this
// rectangle and measures its row height itself.
CRect CTickWnd::GetDataBoxRect() const
{
    const int x = m_bDataBoxLeft ? m_geometry.GetPlotLeft() : m_geometry.GetPlotRight() - m_geometry.axisWidth;
    const int y = m_geometry.GetPaneBodyTop(0);
    const int lineHeight = std::abs(m_palette.smallFont.lfHeight) + 4;
    return {x, y, x + m_geometry.axisWidth, y + static_cast<int>(m_infoTexts.size()) * lineHeight};
}

void CTickWnd::PaintDataBox(CDC& dc)
{
    // UpdateInfoText leaves the list empty when the pointer is not over a tick, which hides the
    // box.
    if (!m_bCrossHair || m_infoTexts.empty()) {
        return;
    }
    // Settled again here, not only on the pointer's moves: a resize or a change of the axis
    // brings an edge of the plot to a pointer that stands still.
    UpdateDataBoxSide();
    CFont font;
    font.CreateFontIndirect(&m_palette.smallFont);
    dc.SelectObject(&font);
    const int lineHeight = dc.GetTextExtent(CString(L"0")).cy;
    const CRect box = GetDataBoxRect();
    CPen pen(PS_SOLID, 1, m_palette.dataBoxFrame);
    CBrush brush(m_palette.dataBoxFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // The added 1 makes up for the bottom edge that Rectangle leaves out.
    dc.Rectangle(box.left, box.top, box.left + m_geometry.axisWidth,
                 box.top + static_cast<int>(m_infoTexts.size()) * lineHeight + 1);
    int y = box.top;
    for (const auto& [text, colour] : m_infoTexts) {
        dc.SetTextColor(colour);
        CRect row(box.left, y, box.left + m_geometry.axisWidth, y + lineHeight);
        dc.DrawText(text, &row, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        y += lineHeight;
    }
}

// Gives the tick whose values the legend names: the one under the cross-hair, or the last one when
// the cross-hair is off, has no position or stands beside the ticks. Without ticks it returns 0,
// which is not a valid offset, so callers still compare it with the count.
int CTickWnd::GetLegendOffset() const
{
    if (m_nCount <= 0) {
        return 0;
    }
    if (!m_bCrossHair || m_nMouseX < 0) {
        return m_nCount - 1;
    }
    const int offset = m_geometry.XToIndex(m_nMouseX) - m_geometry.firstIndex;
    return offset >= 0 && offset < m_nCount ? offset : m_nCount - 1;
}

// Rebuilds the legend entries of one pane, or of all shown panes when pane is -1. With keepFlags
// the lines a user has hidden stay hidden; without it each line shows again. The entries must
// follow a new calculation, as painting and clicks both read them.
void CTickWnd::RebuildLegends(int pane, bool keepFlags)
{
    if (m_pScreen == nullptr || !HasTicks()) {
        return;
    }
    // The entries are built with the context of layer 2, the layer the legends are painted on. It
    // has to be given back on every path that obtained it.
    CDC* dc = m_pScreen->GetChildDC(2, this);
    if (dc == nullptr) {
        return;
    }
    const pxr9::intraday::IndicatorPanePainter painter(m_paneChart, m_palette);
    for (int i = 1; i < kPaneCount; ++i) {
        if ((pane == -1 || pane == i) && m_geometry.panes[static_cast<std::size_t>(i)].shown) {
            painter.BuildLegendEntries(*dc, GetPaneIndicator(i), i, keepFlags, m_legends[static_cast<std::size_t>(i)]);
        }
    }
    m_pScreen->ReleaseChildDC(2, dc);
}

// Runs after each successful calculation, so the default colours match the theme in use at that
// time.
void CTickWnd::ColourIndicator(int pane)
{
    pxr9::intraday::AssignDefaultLineColours(PaneIndicator(pane), CColorManager::GetInstance()->IsLightTheme());
}

// Builds the rows of the data box for the tick under the pointer, with captions and values in
// turn. The list is cleared first, so any early exit leaves it empty and the box hidden.
void CTickWnd::UpdateInfoText()
{
    m_infoTexts.clear();
    if (!m_bCodeSet || m_nCount <= 0 || !m_bCrossHair) {
        return;
    }
    int pane = -1;
    pxr9::intraday::TickArea area{};
    if (!m_geometry.HitTest(m_nMouseX, m_nMouseY, pane, area) || area != pxr9::intraday::TickArea::Plot) {
        return;
    }
    const int offset = m_geometry.XToIndex(m_nMouseX) - m_geometry.firstIndex;
    if (offset < 0 || offset >= m_nCount) {
        return;
    }
    const TickItem& tick = GetTick(offset);
    const float price = tick.fPrice;
    const float close = m_fPreviousClose;
    const bool hasClose = IsValue(close);
    // Without a previous close the price reads in the scheme's unchanged colour, or in the theme's
    // where the scheme leaves it unset (black in the built-in one, on the dark data box); a price
    // equal to the previous close has no up/down colour (0) and reads in the data box's neutral one.
    const COLORREF upDown = pxr9::intraday::DataBoxPriceColour(
        m_palette, hasClose ? GetUpDownColor(m_nDigits, price, close) : pxr9::intraday::ConfigColour(kNeutralTextSlot));
    const COLORREF text = m_palette.dataBoxText;
    const auto add = [this](const CString& value, COLORREF colour) { m_infoTexts.emplace_back(value, colour); };
    // There are ten rows, or fourteen for kinds with volume. CollectOverlayRects reserves height
    // for fifteen, so that number has to grow if rows are added here beyond it.
    add(LoadLangText(kInfoHeadText), m_palette.dataBoxCaption);
    add(m_buffer.strDisplayName, text);
    add(LoadLangText(kInfoTimeText), text);
    add(MinuteText(tick.nTime), text);
    add(LoadLangText(kInfoPriceText), text);
    add(FormatFloatPrice(m_nDigits, price, false), upDown);
    add(LoadLangText(kInfoChangeText), text);
    add(hasClose ? FormatFloatPrice(m_nDigits, price - close, true) : CString(L"---"), upDown);
    add(LoadLangText(kInfoPercentText), pxr9::intraday::kChangePercentCaption);
    CString percent(L"---");
    if (hasClose) {
        // Only worked out with a previous close, which keeps the division away from zero. A price
        // of 51 against a close of 50 gives 2.00%.
        percent.Format(L"%.2f%%", (price - close) * 100.0 / close);
    }
    add(percent, upDown);
    const std::uint8_t kind = m_buffer.nCategoryHigh;
    if (!HasNoVolume(kind)) {
        add(LoadLangText(kInfoVolumeText), text);
        add(FormatVolume(tick.fVolume), text);
        // Only the caption depends on the kind; the figure is volume times price in either case.
        add(LoadLangText(kind == 1 ? kInfoAmountText : kInfoTurnoverText), text);
        add(FormatAmount(tick.fVolume * price), text);
    }
}

// Lists the areas of layer 2 that depend on the pointer. They may be larger than what is painted
// but never smaller, because a part left out would not be refreshed.
void CTickWnd::CollectOverlayRects(std::vector<CRect>& rects) const
{
    // Cross-hair lines and their labels, the data box on either side, the selection box.
    const int x = m_nMouseX;
    const int y = m_nMouseY;
    // A negative position means that the pointer has no place yet, so there are no lines or tags
    // to cover.
    if (x >= 0 && y >= 0) {
        // One spare pixel on each side of the line.
        rects.emplace_back(0, y - 1, m_geometry.width, y + 2);
        rects.emplace_back(x - 1, 0, x + 2, m_geometry.height);
        // This band covers the value tag, which sits near the pointer's height, with two band
        // heights above and below.
        rects.emplace_back(0, y - Geometry::kTimeBandHeight * 2, m_geometry.width, y + Geometry::kTimeBandHeight * 2);
        rects.emplace_back(0, m_geometry.timeAxisTop - 1, m_geometry.width,
                           m_geometry.timeAxisTop + Geometry::kTimeBandHeight + 2);
    }
    // Rows are taken 2 pixels higher than in GetDataBoxRect, since the painted row height is
    // measured and may exceed that estimate.
    const int lineHeight = std::abs(m_palette.smallFont.lfHeight) + 6;
    const int boxBottom = m_geometry.GetPaneBodyTop(0) + 15 * lineHeight;
    // Both sides are listed because the box may change sides between the two collections of one
    // mouse move.
    rects.emplace_back(m_geometry.GetPlotLeft(), 0, m_geometry.GetPlotLeft() + m_geometry.axisWidth + 1, boxBottom);
    rects.emplace_back(m_geometry.GetPlotRight() - m_geometry.axisWidth - 1, 0, m_geometry.GetPlotRight() + 1,
                       boxBottom);
    const pxr9::intraday::IndicatorPanePainter painter(m_paneChart, m_palette);
    for (int pane = 1; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            // The legends name the values of the tick under the cross-hair, so their text changes
            // as the pointer moves.
            painter.CollectPaneLegendRects(rects, pane, m_legends[static_cast<std::size_t>(pane)]);
        }
    }
    if (m_bSelectionBox) {
        // The painted frame ends one pixel past the larger corner, so the 2 added here leaves a
        // pixel to spare.
        rects.emplace_back(std::min(m_boxStart.x, m_boxCurrent.x) - 1, std::min(m_boxStart.y, m_boxCurrent.y) - 1,
                           std::max(m_boxStart.x, m_boxCurrent.x) + 2, std::max(m_boxStart.y, m_boxCurrent.y) + 2);
    }
}
