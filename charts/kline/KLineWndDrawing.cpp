// CKLineWnd: the drawn lines of its panes, through the page's pane tools.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineCtrl.h"
#include "charts/kline/KLineWnd.h"
#include "ui/VirtualScreen.h"

using pxr9::kline::kPaneCount;

// A null pointer detaches the tools; otherwise the pointed-to set is attached.
void CKLineWnd::SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools)
{
    if (tools != nullptr) {
        m_drawTools.Attach(*tools);
    } else {
        m_drawTools.Detach();
    }
}

// Lines are loaded by code id, so without a code this does nothing and leaves the tools as they
// are.
void CKLineWnd::LoadDrawnLines()
{
    if (m_bHasCode) {
        m_drawTools.LoadLines(m_nCodeId);
    }
}

// Only the press requires ShowsDrawTools(). Release, move, cursor, context menu and delete need
// just a code, so they still reach the tools while ShowsDrawTools() is false.
bool CKLineWnd::DrawToolsLButtonDown(int x, int y)
{
    return ShowsDrawTools() && m_drawTools.LButtonDown(x, y);
}

bool CKLineWnd::DrawToolsLButtonUp(int x, int y)
{
    return m_bHasCode && m_drawTools.LButtonUp(x, y);
}

bool CKLineWnd::DrawToolsMouseMove(int x, int y)
{
    return m_bHasCode && m_drawTools.MouseMove(x, y);
}

bool CKLineWnd::DrawToolsSetCursor()
{
    return m_bHasCode && m_drawTools.SetCursor();
}

bool CKLineWnd::DrawToolsContextMenu(int x, int y)
{
    return m_bHasCode && m_drawTools.ContextMenu(x, y);
}

void CKLineWnd::DrawToolsDeleteKey()
{
    if (m_bHasCode) {
        m_drawTools.DeleteKey();
    }
}

void CKLineWnd::PaintDrawnLines(CDC& dc)
{
    if (ShowsDrawTools()) {
        m_drawTools.PaintLines(dc);
    }
}

bool CKLineWnd::DrawsDrawnLines() const
{
    if (!ShowsDrawTools() || !m_drawTools.IsAttached()) {
        return false;
    }
    // With g_SnailCalendarShown set and the main pane shown, the answer is true even when no line
    // exists; otherwise it depends on HasLines().
    return (g_SnailCalendarShown != 0 && m_geometry.panes[0].shown) || m_drawTools.HasLines();
}

// Uses the same ShowsDrawTools() gate as PaintDrawingFeedback, so keep the two conditions in step.
bool CKLineWnd::PaintsDrawingFeedback() const
{
    return ShowsDrawTools() && m_drawTools.PaintsFeedback();
}

void CKLineWnd::PaintDrawingFeedback(CDC& dc)
{
    if (ShowsDrawTools()) {
        m_drawTools.PaintFeedback(dc);
    }
}
