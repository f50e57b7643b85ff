// CKLineWnd: the drawn lines of its panes, through the page's pane tools.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/KlineDrawLineCtrl.h"
#include "charts/kline/KLineWnd.h"
#include "ui/VirtualScreen.h"

using pxr9::kline::kPaneCount;

template <typename Test>
bool CKLineWnd::AnyShownDrawTool(Test test) const
{
    if (m_pDrawTools == nullptr || !m_bHasCode || m_nBarCount < 1) {
        return false;
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown && test(m_pDrawTools[pane])) {
            return true;
        }
    }
    return false;
}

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

bool CKLineWnd::DrawsDrawnLines() const
{
    const bool snailCalendar = g_SnailCalendarShown != 0 && m_geometry.panes[0].shown;
    return AnyShownDrawTool(
        [snailCalendar](const CKlineDrawLineCtrl& tool) { return snailCalendar || !tool.GetLines().empty(); });
}

bool CKLineWnd::PaintsDrawingFeedback() const
{
    return AnyShownDrawTool([](const CKlineDrawLineCtrl& tool) { return tool.PaintsFeedback(); });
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

void CKLineWnd::CollectDrawnLineStates(std::vector<pxr9::kline::DrawnLineState>& lines) const
{
    if (m_pDrawTools == nullptr) {
        return;
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        for (const DrawLineItem& item : m_pDrawTools[pane].GetLines()) {
            pxr9::kline::DrawnLineState line;
            line.lineType = item.type;
            line.text = item.text;
            line.font = item.font;
            line.beginTime = item.begin_time;
            line.beginOffset = item.begin_offset;
            line.beginPrice = item.begin_price;
            line.endTime = item.end_time;
            line.endOffset = item.end_offset;
            line.endPrice = item.end_price;
            line.pane = pane;
            line.colour = item.color;
            lines.push_back(line);
        }
    }
}

void CKLineWnd::TakeSavedDrawnLines(const std::vector<pxr9::kline::DrawnLineState>& lines)
{
    if (m_pDrawTools == nullptr) {
        return;
    }
    for (const pxr9::kline::DrawnLineState& line : lines) {
        if (line.pane < 0 || line.pane >= kPaneCount) {
            continue;
        }
        DrawLineItem item;
        item.type = line.lineType;
        if (!line.text.IsEmpty()) {
            item.text = line.text;
            item.font = line.font;
        }
        item.begin_time = line.beginTime;
        item.begin_offset = line.beginOffset;
        item.begin_price = line.beginPrice;
        item.end_time = line.endTime;
        item.end_offset = line.endOffset;
        item.end_price = line.endPrice;
        item.color = item.display_color = line.colour;
        m_pDrawTools[line.pane].AddRestoredLine(item);
    }
}
