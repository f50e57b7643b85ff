/*
 * Passes chart events, paints and queries through ForShown, which calls the tools of the shown
 * panes in order and reports whether one of them used the call. Loading, collecting and restoring
 * lines bypass that walk and reach all five tools, shown or not. Until tools are attached, calls
 * do nothing and answer false, null or empty.
 */
#include "charts/drawing/PaneDrawTools.h"

#include "charts/drawing/DrawLineCtrl.h"

#include <array>
#include <vector>

namespace pxr9::drawing {

// A pane outside 0 to 4 gives null as well, which lets RestoreLines pass over saved lines with
// such a pane number.
CDrawLineCtrl* PaneDrawTools::Tool(int pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_tools[static_cast<std::size_t>(pane)] : nullptr;
}

bool PaneDrawTools::ForShown(const std::function<bool(CDrawLineCtrl&)>& action, AfterUse afterUse) const
{
    // Only pane 0's tool is tested here, and the others are then used without a check, so Attach
    // must be given a full set.
    if (!IsAttached())
        return false;
    bool used = false;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (!m_shown(pane))
            continue;
        // The action stands left of the || so that it runs even after an earlier tool used the
        // event; the other way round, later panes would miss it.
        used = action(*m_tools[static_cast<std::size_t>(pane)]) || used;
        if (used && afterUse == AfterUse::Stop)
            return true;
    }
    return used;
}

bool PaneDrawTools::LButtonDown(int x, int y)
{
    return ForShown([x, y](CDrawLineCtrl& tool) { return tool.OnLButtonDown(x, y); });
}

bool PaneDrawTools::LButtonUp(int x, int y)
{
    return ForShown([x, y](CDrawLineCtrl& tool) { return tool.OnLButtonUp(x, y); });
}

bool PaneDrawTools::MouseMove(int x, int y)
{
    return ForShown([x, y](CDrawLineCtrl& tool) { return tool.OnMouseMove(x, y); });
}

bool PaneDrawTools::SetCursor()
{
    return ForShown([](CDrawLineCtrl& tool) { return tool.OnSetCursor(); });
}

void PaneDrawTools::MouseEnter()
{
    ForShown([](CDrawLineCtrl& tool) {
        tool.OnMouseEnter();
        return false;
    });
}

bool PaneDrawTools::ContextMenu(int x, int y)
{
    return ForShown([x, y](CDrawLineCtrl& tool) { return tool.ShowContextMenu(x, y); }, AfterUse::Stop);
}

bool PaneDrawTools::DeleteKey()
{
    // The page is told only after the walk, and once: if several tools had a selection, all of
    // them delete, and the last one posts the change.
    CDrawLineCtrl* deleter = nullptr;
    ForShown([&deleter](CDrawLineCtrl& tool) {
        if (!tool.HasSelection())
            return false;
        tool.DeleteSelectedLine();
        deleter = &tool;
        return true;
    });
    if (deleter != nullptr)
        deleter->PostToolChanged(kToolEraser);
    return deleter != nullptr;
}

void PaneDrawTools::LoadLines(int codeId)
{
    if (!IsAttached())
        return;
    for (CDrawLineCtrl* tool : m_tools)
        tool->LoadLines(codeId);
}

std::vector<PaneDrawnLine> PaneDrawTools::CollectLines() const
{
    std::vector<PaneDrawnLine> lines;
    if (!IsAttached())
        return lines;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        for (const DrawLineItem& line : m_tools[static_cast<std::size_t>(pane)]->GetLines())
            lines.push_back(PaneDrawnLine{pane, line});
    }
    return lines;
}

void PaneDrawTools::RestoreLines(std::span<const PaneDrawnLine> lines)
{
    if (!IsAttached())
        return;
    // Each tool takes its pane's lines at once: it asks once whether its file stands.
    std::array<std::vector<DrawLineItem>, kPaneCount> byPane;
    for (const PaneDrawnLine& saved : lines) {
        if (Tool(saved.pane) != nullptr)
            byPane[static_cast<std::size_t>(saved.pane)].push_back(saved.line);
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (const auto& paneLines = byPane[static_cast<std::size_t>(pane)]; !paneLines.empty())
            Tool(pane)->AddRestoredLines(paneLines);
    }
    // Placed once all are in.
    for (CDrawLineCtrl* tool : m_tools)
        tool->UpdateLinePositions();
}

void PaneDrawTools::PaintLines(CDC& dc)
{
    ForShown([&dc](CDrawLineCtrl& tool) {
        // The points follow the slots in view: placed again at every paint of the layer.
        tool.UpdateLinePositions();
        tool.PaintLines(dc);
        return false;
    });
}

void PaneDrawTools::PaintFeedback(CDC& dc)
{
    ForShown([&dc](CDrawLineCtrl& tool) {
        tool.PaintFeedback(dc);
        return false;
    });
}

// Lines of hidden panes do not count here, although CollectLines returns them.
bool PaneDrawTools::HasLines() const
{
    return ForShown([](CDrawLineCtrl& tool) { return !tool.GetLines().empty(); });
}

bool PaneDrawTools::PaintsFeedback() const
{
    return ForShown([](CDrawLineCtrl& tool) { return tool.PaintsFeedback(); });
}

} // namespace pxr9::drawing
