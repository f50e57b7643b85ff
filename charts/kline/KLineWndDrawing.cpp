// CKLineWnd: the drawn lines of its panes, through the page's pane tools.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/KlineDrawLineCtrl.h"
#include "charts/kline/KLineWnd.h"
#include "ui/VirtualScreen.h"

using pxr9::kline::kPaneCount;

template <typename Action>
bool CKLineWnd::ForShownDrawTools(Action action)
{
    if (m_pDrawTools == nullptr || !m_bHasCode) {
        return false;
    }
    // Every shown pane's tool sees the event, in pane order; the event is used when any took it.
    bool used = false;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            used = action(m_pDrawTools[pane]) || used;
        }
    }
    return used;
}

void CKLineWnd::LoadDrawnLines()
{
    if (m_pDrawTools == nullptr || !m_bHasCode) {
        return;
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_pDrawTools[pane].LoadLines(m_nCodeId);
    }
}

bool CKLineWnd::DrawToolsLButtonDown(int x, int y)
{
    return m_nBarCount > 0 && ForShownDrawTools([x, y](CKlineDrawLineCtrl& tool) { return tool.OnLButtonDown(x, y); });
}

bool CKLineWnd::DrawToolsLButtonUp(int x, int y)
{
    return ForShownDrawTools([x, y](CKlineDrawLineCtrl& tool) { return tool.OnLButtonUp(x, y); });
}

bool CKLineWnd::DrawToolsMouseMove(int x, int y)
{
    return ForShownDrawTools([x, y](CKlineDrawLineCtrl& tool) { return tool.OnMouseMove(x, y); });
}

bool CKLineWnd::DrawToolsSetCursor()
{
    return ForShownDrawTools([](CKlineDrawLineCtrl& tool) { return tool.OnSetCursor(); });
}

bool CKLineWnd::DrawToolsContextMenu(int x, int y)
{
    return ForShownDrawTools([x, y](CKlineDrawLineCtrl& tool) { return tool.ShowContextMenu(x, y); });
}

bool CKLineWnd::DrawToolsDeleteKey()
{
    const bool deleted = ForShownDrawTools([](CKlineDrawLineCtrl& tool) {
        if (!tool.HasSelection()) {
            return false;
        }
        tool.DeleteSelectedLine();
        return true;
    });
    if (deleted && m_pScreen != nullptr && m_pScreen->GetParent() != nullptr) {
        m_pScreen->GetParent()->PostMessage(WM_DRAWLINE_TOOLCHANGED, pxr9::drawing::kCmdDrawEraser, 0);
    }
    return deleted;
}

void CKLineWnd::PaintDrawnLines(CDC& dc)
{
    if (m_nBarCount < 1) {
        return;
    }
    ForShownDrawTools([&dc](CKlineDrawLineCtrl& tool) {
        // The points follow the bars in view: placed again at every paint of the layer.
        tool.UpdateLinePositions();
        tool.PaintLines(dc);
        return false;
    });
}

void CKLineWnd::PaintDrawingFeedback(CDC& dc)
{
    if (m_nBarCount < 1) {
        return;
    }
    ForShownDrawTools([&dc](CKlineDrawLineCtrl& tool) {
        tool.PaintFeedback(dc);
        return false;
    });
}
