#pragma once
// PaneDrawTools: the five pane tools of one chart as the chart calls them. The chart hands every
// mouse event, cursor query, paint and the Delete key to the tools of its shown panes, in pane
// order and without stopping, and takes an event as used when any tool used it (for the cursor a
// later pane's choice replaces an earlier one). The chart page owns the tools; the chart holds
// this view of them (empty until the page attaches its tools). UI thread only.

#include "charts/drawing/DrawLineModel.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

class CDC;
class CDrawLineCtrl;

namespace pxr9::drawing {

class PaneDrawTools final
{
public:
    static constexpr int kPaneCount = 5;
    using Tools = std::array<CDrawLineCtrl*, kPaneCount>;
    // Whether a pane is shown (its tool sees the events).
    using ShownTest = std::function<bool(int pane)>;

    explicit PaneDrawTools(ShownTest shown) : m_shown(std::move(shown)) {}

    // The page's tools, one per pane; Detach before the page destroys them.
    void Attach(const Tools& tools) { m_tools = tools; }
    void Detach() { m_tools = {}; }
    [[nodiscard]] bool IsAttached() const { return m_tools[0] != nullptr; }
    // Tests and the page reach a pane's tool; null when none is attached.
    [[nodiscard]] CDrawLineCtrl* Tool(int pane) const;

    bool LButtonDown(int x, int y);
    bool LButtonUp(int x, int y);
    bool MouseMove(int x, int y);
    bool SetCursor();
    // The pointer came back over the chart: a tool placing or moving a line holds it again.
    void MouseEnter();
    bool ContextMenu(int x, int y);
    // The Delete key: deletes the line a shown pane's tool holds selected and tells the page (as
    // after the eraser); true when one did.
    bool DeleteKey();
    // Every pane's tool reads its pane's file for the code.
    void LoadLines(int codeId);
    // The lines of every pane's tool, pane by pane in list order (a page layout keeps them).
    [[nodiscard]] std::vector<PaneDrawnLine> CollectLines() const;
    // Appends saved lines to the tools of their panes that have no file of their code yet; a line a
    // tool already holds is not added again.
    void RestoreLines(std::span<const PaneDrawnLine> lines);
    // Places the lines of the shown panes from their anchors and paints them (layer 1).
    void PaintLines(CDC& dc);
    // The feedback that follows the mouse (layer -1).
    void PaintFeedback(CDC& dc);
    [[nodiscard]] bool HasLines() const;
    [[nodiscard]] bool PaintsFeedback() const;

private:
    // Whether a walk over the shown tools goes on after a tool used the event. A tool that opened
    // a menu ends it: while the menu was open, the page (and these tools) may have been destroyed.
    enum class AfterUse
    {
        GoOn,
        Stop
    };
    bool ForShown(const std::function<bool(CDrawLineCtrl&)>& action, AfterUse afterUse = AfterUse::GoOn) const;

    ShownTest m_shown;
    Tools m_tools{};
};

} // namespace pxr9::drawing
