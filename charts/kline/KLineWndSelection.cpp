// Selection of CKLineWnd: a click, a right press or a double click picks the indicator under the
// mouse (by its drawn lines or its title), which the Delete key and the chart menu's indicator
// commands then act on.

#include "charts/kline/KLineWnd.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/IndicatorHitTest.h"
#include "platform/gui/SavedDC.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "ui/VirtualScreen.h"

using namespace pxr9::kline;

// At least one bar must be shown, since the open of shown bar 0 is read; SelectAt checks
// m_nBarCount before it leads here. The bar range ends at the first shown bar plus m_nBarCount
// whatever start is: with first shown bar 100 and 50 bars, it ends at 150.
IndicatorFrame CKLineWnd::FrameOf(int pane, int start) const
{
    const int first = m_geometry.firstShown;
    return IndicatorFrame{m_geometry,       m_bars.bars,      m_palette, pane,
                          m_nIndicatorBase, ShownBar(0).open, start,     first + m_nBarCount};
}

// Lays the row out again on a client DC at each call and tests the runs it gets. The title font is
// selected before the layout because the text widths depend on it. Right and bottom edges are
// exclusive, so of two runs that share an edge only one can match.
std::optional<CKLineWnd::TitleRun> CKLineWnd::TitleRunAt(int pane, int x, int y) const
{
    if (!m_pScreen) {
        return std::nullopt;
    }
    CClientDC dc(m_pScreen);
    // Declared after dc and so destroyed before it, while the DC still exists.
    pxr9::gui::SavedDC saved(dc);
    SelectTitleFont(dc);
    for (const TitleRun& run : LayoutTitleRow(dc, pane)) {
        if (run.rect.left <= x && x < run.rect.right && run.rect.top <= y && y < run.rect.bottom) {
            return run;
        }
    }
    return std::nullopt;
}

bool CKLineWnd::HitTestIndicatorLines(const IndicatorObject& indicator, int pane, int x, int y) const
{
    return pxr9::kline::HitTestIndicatorLines(indicator, FrameOf(pane, m_geometry.firstShown), CPoint(x, y));
}

// A pane above 0 has one indicator, picked by its lines or else by its name. In pane 0 the part
// under the mouse decides between names and lines. Button 0 is the name; the check boxes have
// higher numbers and do not pick anything here.
IndicatorObject* CKLineWnd::IndicatorAt(int pane, int part, int x, int y) const
{
    if (pane > 0) {
        IndicatorObject* indicator = PaneIndicator(pane);
        if (indicator == nullptr || HitTestIndicatorLines(*indicator, pane, x, y)) {
            return indicator;
        }
        // The title row is laid out only when the lines were missed.
        const auto title = TitleRunAt(pane, x, y);
        return title && title->button == 0 ? indicator : nullptr;
    }
    if (part == kPartTitleRow) {
        const auto title = TitleRunAt(0, x, y);
        return title && title->button == 0 ? title->indicator : nullptr; // the indicator's name
    }
    if (part == kPartPlot) {
        // Where lines of several indicators cross, the first in list order wins.
        for (const auto& indicator : m_mainIndicators) {
            if (HitTestIndicatorLines(*indicator, 0, x, y)) {
                return indicator.get();
            }
        }
    }
    return nullptr;
}

// Keeps the pair consistent: without an indicator the pane is -1, whatever pane was passed in.
void CKLineWnd::Select(IndicatorObject* indicator, int pane)
{
    m_pSelectedIndicator = indicator;
    m_nSelectedPane = indicator ? pane : -1;
}

void CKLineWnd::ClearSelection()
{
    Select(nullptr, -1);
    m_pSelectedOverlay = nullptr;
}

// A null indicator stands for every main indicator. The pointer is only compared, not
// dereferenced. Selections in the other panes stay as they are.
void CKLineWnd::ForgetMainSelection(const IndicatorObject* indicator)
{
    if (m_nSelectedPane == 0 && (indicator == nullptr || indicator == m_pSelectedIndicator)) {
        ClearSelection();
    }
}

void CKLineWnd::SelectAt(int x, int y)
{
    // Cleared before the checks, so a click that hits nothing also deselects.
    ClearSelection();
    int pane = -1;
    int part = -1;
    if (!m_bHasCode || m_nBarCount < 1 || !m_geometry.HitTest(x, y, pane, part)) {
        return;
    }
    // The pane becomes the active one even when the click then misses its indicator.
    if (pane > 0) {
        m_nActivePane = pane;
        UpdateIndicatorBar();
    }
    // While overlays are present, a click in pane 0 can only pick an overlay; the main indicators
    // are not tried, even when no overlay is hit.
    if (pane == 0 && !m_overlays.empty()) {
        m_pSelectedOverlay = OverlayAt(part, x, y);
        return;
    }
    Select(IndicatorAt(pane, part, x, y), pane);
}

CString CKLineWnd::GetSelectedIndicatorName() const
{
    return m_pSelectedIndicator ? m_pSelectedIndicator->Name() : CString();
}

void CKLineWnd::DeleteSelectedIndicator()
{
    if (!m_pSelectedIndicator) {
        return;
    }
    if (m_nSelectedPane == 0) {
        // The address is kept in a local because ClearSelection resets the member. Clearing comes
        // before the erase, so the selection does not point at an indicator that has left the
        // list.
        const IndicatorObject* selected = m_pSelectedIndicator;
        ClearSelection();
        std::erase_if(m_mainIndicators, [selected](const auto& indicator) { return indicator.get() == selected; });
        SaveState(nullptr);
        if (m_bHasCode && m_nBarCount > 0) {
            CalcPaneRange(0);
        }
        SaveMainIndicators();
    } else {
        ShowPane(m_nSelectedPane, 0);
    }
    Redraw();
    UpdateIndicatorBar();
}

void CKLineWnd::RecalcSelectedIndicator()
{
    if (!m_pSelectedIndicator) {
        return;
    }
    if (m_bHasCode && m_nBarCount > 0) {
        // The values are computed first, because the pane's range is then worked out from them.
        ComputeIndicator(*m_pSelectedIndicator);
        CalcPaneRange(m_nSelectedPane);
    }
    Redraw();
}

void CKLineWnd::PostToPage(UINT command) const
{
    if (m_pScreen && m_pScreen->GetParent()) {
        // Posting only queues the command, so the page handles it after the current mouse or key
        // handler has returned.
        m_pScreen->GetParent()->PostMessage(WM_COMMAND, command, 0);
    }
}
