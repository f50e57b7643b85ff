// CFenShiWnd: the view state it keeps in the page's layout and as the process-wide last state.

#include "charts/intraday/FenShiWnd.h"

#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/IndicatorPanePainter.h"
#include "formula/FormularContent.h"

#include <algorithm>
#include <cmath>

using namespace pxr9::intraday;

namespace {

// The state of the intraday chart changed last; a new intraday chart starts from it.
std::vector<std::uint8_t>& LastState()
{
    // The static is built on first use and handed out by reference, so an assignment through it
    // changes the state for every intraday chart in the process.
    static std::vector<std::uint8_t> state;
    return state;
}

constexpr double kPriceWeight = 3.0;
constexpr double kPaneWeight = 0.8;

} // namespace

void CFenShiWnd::ClearLastState()
{
    LastState().clear();
}

std::vector<std::uint8_t> CFenShiWnd::SaveStateBlock(StateLines lines) const
{
    FenShiStateContent content;
    for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
        const FenShiPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        content.panes[static_cast<std::size_t>(pane)] = SavedPane{pane, geometry.shown ? 1 : 0, geometry.weight};
    }
    content.view = FenShiViewState{m_bCrossHair ? 1 : 0, m_bIndicatorOverlay};
    for (const auto& indicator : m_mainIndicators) {
        content.mainIndicators.push_back(indicator->Name());
    }
    // Pane 0 carries the main-chart indicators instead, so names sit one place lower: pane 1 goes
    // to slot 0, and RestoreState adds the one back.
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        content.paneIndicators[static_cast<std::size_t>(pane - 1)] = PaneIndicator(pane)->Name();
    }
    if (lines == StateLines::Included) {
        content.drawnLines = m_drawTools.CollectLines();
    }
    return WriteFenShiState(content);
}

// Drawn lines are left out, so they do not pass from one chart to the next through the shared
// state.
void CFenShiWnd::SaveState() const
{
    LastState() = SaveStateBlock(StateLines::Omitted);
}

void CFenShiWnd::RestoreLastState()
{
    // RestoreState reads the shared vector through a span, so SaveState, which replaces that
    // vector, must come second.
    RestoreState(LastState());
    SaveState();
}

void CFenShiWnd::LoadState(std::span<const std::uint8_t> block)
{
    if (m_nSelectedPane == 0) {
        ClearSelection();
    }
    // RestoreState appends to this list, so without the clearing the old indicators would stay
    // beside those of the block.
    m_mainIndicators.clear();
    RestoreState(block);
    SaveState();
}

void CFenShiWnd::RestoreState(std::span<const std::uint8_t> block)
{
    const ParsedFenShiState state = ReadFenShiState(block);
    // Defaults go in first, so a pane the block does not mention is hidden, or shown if it is pane
    // 0, with its standard weight.
    for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
        FenShiPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        geometry.shown = pane == 0;
        geometry.weight = pane == 0 ? kPriceWeight : kPaneWeight;
    }
    // The panes' shown flags and weights come back as they were written.
    for (const SavedPane& pane : state.panes) {
        // An index out of range or a weight that is NaN, infinite, zero or negative rejects the
        // whole entry, shown flag included.
        if (pane.index >= 0 && pane.index < kFenShiPaneCount && std::isfinite(pane.weight) && pane.weight > 0.0) {
            FenShiPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane.index)];
            geometry.shown = pane.shown != 0;
            geometry.weight = pane.weight;
        }
    }
    if (m_geometry.ShownCount() == 0) {
        m_geometry.panes[0].shown = true;
    }
    if (state.view) {
        m_bCrossHair = state.view->crossHair != 0;
        m_bIndicatorOverlay = state.view->overlay != 0 ? 1 : 0;
    }
    // The rules of choosing one: known main-chart formulas, each once, only one without overlay.
    for (const CString& name : state.mainIndicators) {
        const CFormularContent* formula = FindChartFormula(name);
        const auto same = [&name](const auto& indicator) { return indicator->Name() == name; };
        if (formula == nullptr || !formula->m_fixed.mainChart ||
            std::any_of(m_mainIndicators.begin(), m_mainIndicators.end(), same)) {
            continue;
        }
        m_mainIndicators.push_back(std::make_unique<IndicatorObject>(name));
        // With overlay off the first accepted name ends the loop: from an unknown A, then valid B
        // and C, B alone is added.
        if (!m_bIndicatorOverlay) {
            break;
        }
    }
    for (const auto& [index, name] : state.paneIndicators) {
        if (index >= 0 && index < kFenShiPaneCount - 1) {
            PaneIndicator(index + 1)->Rename(name);
        }
    }
    m_drawTools.RestoreLines(state.drawnLines);
    // The lowest shown pane above pane 0 becomes active; -1 remains when pane 0 stands alone.
    m_nActivePane = -1;
    for (int pane = 1; pane < kFenShiPaneCount && m_nActivePane < 0; ++pane) {
        m_nActivePane = IsPaneShown(pane) ? pane : -1;
    }
    RecalcLayout();
    // Without a code and days there is nothing to compute. Indicators are computed before the
    // range of the pane they belong to.
    if (m_bHasCode && HasDays()) {
        for (auto& indicator : m_mainIndicators) {
            ComputeIndicator(*indicator);
        }
        for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
            if (pane > 0 && IsPaneShown(pane)) {
                ComputePaneIndicator(pane);
            }
            ComputePaneRange(pane);
        }
    }
    Redraw();
}
