// CTickWnd: the view state it keeps in the page's layout and as the process-wide last state.

#include "charts/intraday/TickWnd.h"

#include "charts/intraday/TickStateBlock.h"

#include <cmath>

using namespace pxr9::intraday;

namespace {

// The state of the tick chart changed last; a new tick chart starts from it.
std::vector<std::uint8_t>& LastState()
{
    // Built on the first call and then shared by the tick charts of the process. Callers get a
    // reference, so SaveState overwrites it in place and ClearLastState empties it.
    static std::vector<std::uint8_t> state;
    return state;
}

// Pixels per tick a block may bring back: the zoom steps stay within these.
constexpr double kNarrowestTick = 1.0 / 64;
constexpr double kWidestTick = 256.0;

} // namespace

void CTickWnd::ClearLastState()
{
    LastState().clear();
}

std::vector<std::uint8_t> CTickWnd::SaveStateBlock(StateLines lines) const
{
    TickStateContent content;
    content.view.crossHair = m_bCrossHair ? 1 : 0;
    content.view.pixelsPerTick = m_geometry.pixelsPerTick;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const TickPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        content.panes[static_cast<std::size_t>(pane)] = SavedPane{pane, geometry.shown ? 1 : 0, geometry.weight};
    }
    // Names sit one slot below their pane, since pane 0 has none to store: pane 1 goes to slot 0.
    // RestoreState adds the one back.
    for (int pane = 1; pane < kPaneCount; ++pane) {
        content.paneIndicators[static_cast<std::size_t>(pane - 1)] = GetPaneIndicator(pane)->Name();
    }
    if (lines == StateLines::Included) {
        content.drawnLines = m_drawTools.CollectLines();
    }
    return WriteTickState(content);
}

void CTickWnd::SaveState() const
{
    LastState() = SaveStateBlock(StateLines::Omitted);
}

void CTickWnd::RestoreLastState()
{
    if (LastState().empty()) {
        RestoreDefaults();
    } else {
        // RestoreState reads straight from the shared bytes, so SaveState, which replaces them,
        // must wait until it has returned.
        RestoreState(LastState());
    }
    SaveState();
}

void CTickWnd::LoadState(std::span<const std::uint8_t> block)
{
    RestoreState(block);
    // Saved after the restore, so the last state holds the values that passed the checks and not
    // the raw block.
    SaveState();
    UpdateSplitters();
    RecalcLayout();
    if (HasTicks()) {
        AfterRequest(RequestData(false, true));
    }
}

void CTickWnd::RestoreState(std::span<const std::uint8_t> block)
{
    const ParsedTickState state = ReadTickState(block);
    // Defaults go in first, so whatever the block lacks or a check below rejects keeps its
    // default.
    RestoreDefaults();
    if (state.view) {
        m_bCrossHair = state.view->crossHair != 0 ? 1 : 0;
        if (std::isfinite(state.view->pixelsPerTick) && state.view->pixelsPerTick >= kNarrowestTick &&
            state.view->pixelsPerTick <= kWidestTick) {
            m_geometry.pixelsPerTick = state.view->pixelsPerTick;
        }
    }
    // The panes' shown flags, weights and indicators come back as they were written.
    if (!state.panes.empty()) {
        // A stored pane list hides panes 1 and up first, so a pane missing from it stays hidden.
        // Pane 0 keeps its default flag unless the list has an entry for it.
        for (int pane = 1; pane < kPaneCount; ++pane) {
            m_geometry.panes[static_cast<std::size_t>(pane)].shown = 0;
        }
    }
    for (const SavedPane& pane : state.panes) {
        // A bad index or weight drops the whole entry, its shown flag included: {1, 1, 0.0} leaves
        // pane 1 hidden.
        if (pane.index >= 0 && pane.index < kPaneCount && std::isfinite(pane.weight) && pane.weight > 0.0) {
            TickPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane.index)];
            geometry.shown = pane.shown != 0 ? 1 : 0;
            geometry.weight = pane.weight;
        }
    }
    // A block may mark all its panes as hidden; pane 0 then comes back so that the chart has
    // something to show.
    if (m_geometry.ShownCount() == 0) {
        m_geometry.panes[0].shown = 1;
    }
    for (const auto& [index, name] : state.paneIndicators) {
        if (index >= 0 && index < kPaneCount - 1 && !name.IsEmpty()) {
            RenameIndicator(index + 1, name);
        }
    }
    m_drawTools.RestoreLines(state.drawnLines);
    ClearSelection();
    m_nActivePane = FirstShownIndicatorPane();
}
