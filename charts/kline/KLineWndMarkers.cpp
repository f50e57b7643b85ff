// What CKLineWnd draws to show a choice or a wait: the small squares on the selected overlay and
// on the selected indicator's lines, the selection rectangle a drag that nothing took draws, and
// the loading picture while the bars are on their way.

#include "charts/kline/KLineWnd.h"

#include "charts/kline/IndicatorFrame.h"
#include "charts/kline/OverlayBars.h"
#include "platform/gui/SavedDC.h"
#include "platform/core/Paths.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

using namespace pxr9::kline;

namespace {

constexpr int kMarkerHalf = 2; // a marker is the 4 x 4 square around its point

void FillMarker(CDC& dc, int x, int y, COLORREF colour)
{
    dc.FillSolidRect(x - kMarkerHalf, y - kMarkerHalf, 2 * kMarkerHalf, 2 * kMarkerHalf, colour);
}

// Every step-th shown bar carries a marker, about ten over the window.
int MarkerStep(int barCount)
{
    return (barCount + 9) / 10;
}

} // namespace

void CKLineWnd::DrawOverlayMarkers(CDC& dc) const
{
    const OverlaySymbol* overlay = m_pSelectedOverlay;
    if (!m_bHasCode || overlay == nullptr || overlay->barCount < 1 || !m_geometry.panes[0].shown || m_nBarCount < 1) {
        return;
    }
    const int first = m_geometry.firstShown;
    const int step = MarkerStep(m_nBarCount);
    // The squares sit on the overlay's bars: where the theme gives both one colour, they darken or
    // lighten until they stand out.
    const auto place = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [overlay](const auto& shown) { return shown.get() == overlay; });
    const COLORREF colour = pxr9::foundation::ReadableOn(
        m_palette.overlayMarker, m_palette.OverlayColour(static_cast<int>(place - m_overlays.begin())), 3.0);
    const std::vector<int> aligned = AlignOverlayBars(ShownSpan(), OverlaySpan(*overlay), m_nKLineType);
    for (int slot = 0; slot < m_nBarCount; slot += step) {
        const int j = aligned[static_cast<std::size_t>(slot)];
        if (j < 0) {
            continue; // the overlay has no bar of this time
        }
        const float close = overlay->bars.bars[static_cast<std::size_t>(j)].close;
        FillMarker(dc, m_geometry.IndexToX(first + slot) + m_geometry.barWidth / 2,
                   RoundPixel(OverlayPriceToY(close, *overlay)), colour);
    }
}

int CKLineWnd::MainIndicatorOrdinal(const IndicatorObject& indicator) const
{
    const auto found = std::find_if(m_mainIndicators.begin(), m_mainIndicators.end(),
                                    [&indicator](const auto& main) { return main.get() == &indicator; });
    return static_cast<int>(found - m_mainIndicators.begin());
}

void CKLineWnd::DrawIndicatorMarkers(CDC& dc) const
{
    const IndicatorObject* indicator = m_pSelectedIndicator;
    const int pane = m_nSelectedPane;
    if (!m_bHasCode || indicator == nullptr || pane < 0 || pane >= kPaneCount ||
        !m_geometry.panes[static_cast<std::size_t>(pane)].shown || m_nBarCount < 1) {
        return;
    }
    const int first = m_geometry.firstShown;
    const int step = MarkerStep(m_nBarCount);
    const IndicatorFrame f = FrameOf(pane, first);
    const IndicatorOutput& output = indicator->Output();
    const int ordinal = pane > 0 ? 0 : MainIndicatorOrdinal(*indicator);
    int titled = 0;
    for (int index = 0; index < output.lineCount; ++index) {
        const IndicatorLine& line = output.lines[static_cast<std::size_t>(index)];
        if (line.kind == kSeriesPlain && !TitleFlagsOf(pane, ordinal, *indicator, ++titled).toggled) {
            continue; // turned off: not drawn
        }
        if (line.values == nullptr || line.drawStyle != kDrawBySeries || line.kind != kSeriesPlain) {
            continue; // only the lines drawn as curves carry markers
        }
        const int begin = std::max(first, line.begin + f.base);
        const int end = std::min(first + m_nBarCount, line.end + f.base);
        for (int k = begin; k < end; ++k) {
            if ((k - first) % step == 0) {
                FillMarker(dc, f.Cx(k), f.Y(line.values[k - f.base]), m_palette.indicatorMarker);
            }
        }
    }
}

// --- Selection rectangle ---------------------------------------------------------------------------

void CKLineWnd::CollectSelectionRectEdges(std::vector<CRect>& rects) const
{
    if (!m_bSelecting || !m_bHasCode || m_nBarCount < 1) {
        return;
    }
    const CPoint a = m_selectionStart;
    const CPoint b = m_selectionEnd;
    const auto edge = [&rects](int x0, int y0, int x1, int y1) {
        rects.emplace_back(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
    };
    edge(a.x, a.y, b.x, a.y);
    edge(a.x, b.y, b.x, b.y);
    edge(a.x, a.y, a.x, b.y);
    edge(b.x, a.y, b.x, b.y);
}

void CKLineWnd::DrawSelectionRect(CDC& dc) const
{
    std::vector<CRect> edges;
    CollectSelectionRectEdges(edges);
    for (const CRect& edge : edges) {
        dc.FillSolidRect(&edge, m_palette.crossLine);
    }
}

void CKLineWnd::InvalidateSelectionRect() const
{
    if (m_pScreen == nullptr) {
        return;
    }
    std::vector<CRect> edges;
    CollectSelectionRectEdges(edges);
    for (const CRect& edge : edges) {
        m_pScreen->InvalidateChild(2, const_cast<CKLineWnd*>(this), &edge);
    }
}

void CKLineWnd::StartSelectionRect(CPoint point)
{
    m_bSelecting = 1;
    m_selectionStart = point;
    m_selectionEnd = point;
    Redraw();
}

void CKLineWnd::MoveSelectionRect(CPoint point)
{
    InvalidateSelectionRect();
    m_selectionEnd = point;
    InvalidateSelectionRect();
}

void CKLineWnd::EndSelectionRect()
{
    InvalidateSelectionRect();
    m_bSelecting = 0;
}

// --- Loading picture -------------------------------------------------------------------------------

void CKLineWnd::LoadLoadingAnimation()
{
    // Opaque and stretched into the centred rectangle the painting names: the picture's own
    // background fills it, and nothing is drawn while that rectangle is still empty.
    m_loading.m_bTransparent = false;
    m_loading.m_bStretch = true;
    if (m_pScreen != nullptr) {
        m_loading.m_targets.push_back(GifTarget{m_pScreen->GetSafeHwnd(), CRect()});
    }
    m_loading.Load(GetAppDir() + L"load.gif");
    m_loading.Play();
}

bool CKLineWnd::IsLoading() const
{
    return m_bHasCode && m_nBarCount < 0;
}

CRect CKLineWnd::LoadingRect() const
{
    const CSize size = m_loading.GetImageSize();
    const int left = (m_geometry.width - size.cx) / 2;
    const int top = (m_geometry.height - size.cy) / 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}

void CKLineWnd::DrawLoadingAnimation(CDC& dc)
{
    if (!IsLoading() || m_pScreen == nullptr) {
        return;
    }
    const HWND host = m_pScreen->GetSafeHwnd();
    const CRect rect = LoadingRect();
    m_loading.SetTargetRect(host, rect);
    m_loading.DrawTarget(host, &dc);
    // The player's own timer invalidates its target in the host's coordinates.
    CRect inHost = rect;
    inHost.OffsetRect(m_pScreen->GetChildRect(this).TopLeft());
    m_loading.SetTargetRect(host, inHost);
}

void CKLineWnd::StepLoadingAnimation()
{
    if (!IsLoading()) {
        if (m_loading.IsTimerPending()) {
            m_loading.Stop(); // the bars came: the picture rests until the next wait
        }
        return;
    }
    const CRect rect = LoadingRect();
    if (rect.IsRectEmpty()) {
        return; // no picture to play
    }
    if (!m_loading.IsTimerPending()) {
        m_loading.Play();
    }
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(2, this, &rect);
    }
}
