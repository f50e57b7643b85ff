// Overlay symbols of CKLineWnd: another symbol's bars drawn over the main pane in percent
// coordinates, lined up with the chart's bars by time, fetched from the K-line store over the
// shown time span and selectable like the indicators.

#include "charts/kline/KLineWnd.h"

#include "charts/kline/PaneRange.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

#include <algorithm>

using namespace pxr9::kline;

namespace {

// The length of one period in seconds, for the span an overlay request covers.
std::uint32_t PeriodLength(int kLineType, int customCount)
{
    // The result is a length in seconds, which RequestOverlayBars divides by. Case 7 counts 28
    // days and case 8 counts 365. A length shorter than the real period makes the computed span
    // larger, so such a request covers too much rather than too little. An unlisted type gives 0,
    // and the caller must test for that before dividing.
    switch (kLineType) {
    case 35:
        return 60;
    case 36:
        return 180;
    case 1:
        return 300;
    case 2:
        return 900;
    case 3:
        return 1800;
    case 4:
        return 3600;
    case 37:
        return 7200;
    case 38:
        return 14400;
    case 5:
        return 86400;
    case 6:
        return 604800;
    case 7:
        return 2419200;
    case 8:
        return 31536000;
    case 16:
        return static_cast<std::uint32_t>(customCount) * 60;
    case 17:
        return static_cast<std::uint32_t>(customCount) * 3600;
    case 15:
        return static_cast<std::uint32_t>(customCount) * 86400;
    default:
        return 0;
    }
}

} // namespace

BarSpan CKLineWnd::ShownSpan() const
{
    // The count is below zero while the chart waits for its bars, so it is raised to 0 here. The
    // span points into m_bars and is good only as long as those bars stay in place.
    return BarSpan{&m_bars.bars, m_geometry.firstShown, std::max(m_nBarCount, 0)};
}

BarSpan CKLineWnd::OverlaySpan(const OverlaySymbol& overlay)
{
    // A barCount of -1 marks an overlay without bars and becomes an empty span.
    return BarSpan{&overlay.bars.bars, overlay.bars.nStart, std::max(overlay.barCount, 0)};
}

float CKLineWnd::OverlayPercentBase(const OverlaySymbol& overlay) const
{
    // The base is the open of the overlay's own bar that OverlayPercentBaseIndex picks for the
    // shown span. Without such a bar it is 0.
    const int index = OverlayPercentBaseIndex(ShownSpan(), OverlaySpan(overlay), m_nKLineType);
    return index < 0 ? 0.0f : overlay.bars.bars[static_cast<std::size_t>(index)].open;
}

float CKLineWnd::OverlayPriceToY(float price, const OverlaySymbol& overlay) const
{
    // The overlay's own base goes in here, not the chart's first open, so each symbol is measured
    // in percent from its own start and shares the pane's scale.
    return static_cast<float>(
        m_geometry.ValueToY(static_cast<float>(m_geometry.PriceToValue(price, 0, OverlayPercentBase(overlay))), 0));
}

void CKLineWnd::AddOverlay(int codeId)
{
    if (!m_bHasCode || codeId == m_nCodeId) {
        return;
    }
    // A new overlay replaces those before it. The selection points into m_overlays, so it has to
    // be reset together with the list.
    m_overlays.clear();
    m_pSelectedOverlay = nullptr;
    m_geometry.coordinateType = kCoordinatePercent;
    auto overlay = std::make_unique<OverlaySymbol>();
    overlay->codeId = codeId;
    m_overlays.push_back(std::move(overlay));
    // The overlay must already be in m_overlays, because the request looks it up there by its
    // code. The pane's range comes after the request, so that bars found in the cache count in it.
    RequestOverlayBars(codeId, 1);
    if (m_nBarCount > 0) {
        CalcPaneRange(0);
    }
    Redraw();
    WriteChartInt(L"OverlayID", codeId);
}

template <typename Pick>
void CKLineWnd::RemoveOverlays(Pick pick)
{
    // The pick runs once per overlay, while the object still exists. That is the moment to drop a
    // selection pointing at it, since erasing destroys the object.
    const auto removed = std::erase_if(m_overlays, [&](const auto& overlay) {
        if (!pick(*overlay)) {
            return false;
        }
        if (overlay.get() == m_pSelectedOverlay) {
            m_pSelectedOverlay = nullptr;
        }
        return true;
    });
    if (removed == 0) {
        return;
    }
    // Percent coordinates belong to the overlays, so the scale returns to linear when the last one
    // goes and before the range is worked out again.
    if (m_overlays.empty()) {
        m_geometry.coordinateType = kCoordinateLinear;
    }
    if (m_bHasCode && m_nBarCount > 0) {
        CalcPaneRange(0);
    }
    Redraw();
}

void CKLineWnd::RemoveSelectedOverlay()
{
    // The pointer is copied because RemoveOverlays clears m_pSelectedOverlay during its pass,
    // while the pick still has overlays to compare.
    const OverlaySymbol* selected = m_pSelectedOverlay;
    if (selected != nullptr) {
        RemoveOverlays([selected](const OverlaySymbol& overlay) { return &overlay == selected; });
        UpdateIndicatorBar();
    }
}

void CKLineWnd::RemoveAllOverlays()
{
    if (m_overlays.empty()) {
        return;
    }
    RemoveOverlays([](const OverlaySymbol&) { return true; });
    WriteChartInt(L"OverlayID", 0);
}

void CKLineWnd::TakeSavedOverlays(const std::vector<std::int32_t>& codeIds)
{
    // A saved block names codes only: their bars are fetched once the chart has bars of its own.
    m_pSelectedOverlay = nullptr;
    m_overlays.clear();
    for (const std::int32_t codeId : codeIds) {
        const bool known = std::any_of(m_overlays.begin(), m_overlays.end(),
                                       [codeId](const auto& overlay) { return overlay->codeId == codeId; });
        // Codes of zero or below, repeats and the chart's own symbol are passed over. On a chart
        // of code 7, the list 5, 5, 0, 7 leaves one overlay, of code 5.
        if (codeId <= 0 || known || (m_bHasCode && codeId == m_nCodeId)) {
            continue;
        }
        auto overlay = std::make_unique<OverlaySymbol>();
        overlay->codeId = codeId;
        m_overlays.push_back(std::move(overlay));
    }
    if (!m_overlays.empty()) {
        m_geometry.coordinateType = kCoordinatePercent; // the symbol and its overlays share one scale
    }
}

void CKLineWnd::RemoveOverlayOfCode(int codeId)
{
    RemoveOverlays([codeId](const OverlaySymbol& overlay) { return overlay.codeId == codeId; });
}

// Returns 1 when the overlay has bars to show, otherwise 0 with barCount at -1, or 0 alone when no
// overlay has this code.
int CKLineWnd::RequestOverlayBars(int codeId, BYTE newRequest)
{
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [codeId](const auto& overlay) { return overlay->codeId == codeId; });
    if (found == m_overlays.end()) {
        return 0;
    }
    OverlaySymbol& overlay = **found;
    if (!m_bActive || m_nBarCount < 1) {
        overlay.barCount = -1;
        return 0;
    }
    const std::uint32_t period = PeriodLength(m_nKLineType, CustomCount());
    const auto firstTime = static_cast<std::uint32_t>(ShownBarTime(0));
    const auto lastTime = static_cast<std::uint32_t>(ShownBarTime(m_nBarCount - 1));
    // Counts the periods from the first to the last shown bar, both included, and one spare. Daily
    // bars on days 100 and 109 give 109 - 100 + 2 = 11. An unknown period falls back to the number
    // of shown bars.
    const int span =
        period == 0 ? m_nBarCount + 2 : static_cast<int>(lastTime / period) - static_cast<int>(firstTime / period) + 2;
    DataRequestInfo slot;
    // A new request hands over the id of the one before it and keeps its own for the next time.
    if (newRequest) {
        slot.nPrevRequestId = overlay.request.nRequestId;
        slot.nRequestId = TakeRequestId();
        overlay.request.nRequestId = slot.nRequestId;
    }
    CKLineData& store = CData::GetInstance()->GetKLineData();
    // The count shrinks as the time moves back, so the far end stays about where it was. With a
    // span of 11, offset 3 asks for 8 bars at the fourth newest shown bar's time.
    const auto ask = [&](int offset, bool send) {
        return store.GetOneKLine(codeId, m_nKLineType,
                                 static_cast<std::uint32_t>(ShownBarTime(m_nBarCount - 1 - offset)), -(span - offset),
                                 overlay.bars, slot, send, CustomCount(), 0, false) &&
               overlay.bars.nReturned > 0;
    };
    // The cache is walked back from the newest shown bar (the overlay may have no bar at that
    // time); only when it has none of them does one request go out.
    for (int offset = 0; offset < span && offset < m_nBarCount; ++offset) {
        if (ask(offset, false)) {
            overlay.barCount = overlay.bars.nReturned;
            return 1;
        }
    }
    if (newRequest && ask(0, true)) {
        overlay.barCount = overlay.bars.nReturned;
        return 1;
    }
    overlay.barCount = -1;
    return 0;
}

OverlaySymbol* CKLineWnd::OverlayAt(int part, int x, int y) const
{
    if (part == kPartTitleRow) { // the overlay's name in the main title row
        const auto title = TitleRunAt(0, x, y);
        return title ? title->overlay : nullptr;
    }
    if (part != kPartPlot) {
        return nullptr;
    }
    const int first = m_geometry.firstShown;
    for (const auto& overlay : m_overlays) {
        if (overlay->barCount < 1) {
            continue;
        }
        const std::vector<int> aligned = AlignOverlayBars(ShownSpan(), OverlaySpan(*overlay), m_nKLineType);
        const int i = m_geometry.XToIndex(x);
        // A point in the gap between two bars, or beyond the shown ones, hits nothing.
        if (i < first || i >= first + m_nBarCount || x < m_geometry.IndexToX(i) ||
            x >= m_geometry.IndexToX(i) + m_geometry.barWidth) {
            continue;
        }
        const int j = aligned[static_cast<std::size_t>(i - first)];
        if (j < 0) {
            continue;
        }
        const KLineBar& bar = overlay->bars.bars[static_cast<std::size_t>(j)];
        // On a reversed scale the high lies below the low, hence the normalizing. The extra row
        // keeps a bar whose high equals its low clickable: both at 40 gives the rows from 40 up to
        // but not including 41.
        CRect column(0, RoundPixel(OverlayPriceToY(bar.high, *overlay)), 1,
                     RoundPixel(OverlayPriceToY(bar.low, *overlay)));
        NormalizeRect(column);
        column.bottom += 1;
        // Where bars of several overlays cross, the one earliest in m_overlays is taken.
        if (column.top <= y && y < column.bottom) {
            return overlay.get();
        }
    }
    return nullptr;
}
