/*
 * Turns a press, mouse moves and a release into a moving bar: the press sets m_bDragging, moves
 * act only while it is set, and the release clears it and calls the handler. OnCreate has to run
 * first, since the mouse methods call through m_pScreen without a check.
 */
#include "ui/VirtualSplitterWnd.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

void CVirtualSplitterWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
}

void CVirtualSplitterWnd::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CVirtualSplitterWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId == 0 && m_bDragging) {
        pDC->FillSolidRect(0, 0, m_width, m_height, m_crDrag);
    }
}

BOOL CVirtualSplitterWnd::OnSetCursor(int x, int y)
{
    // During a drag the resize cursor stays even when the mouse has left the bar.
    if (!m_bDragging && !CRect(0, 0, m_width, m_height).PtInRect(CPoint(x, y))) {
        return FALSE;
    }
    if (m_nOrientation == kMovesHorizontally) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    } else if (m_nOrientation == kMovesVertically) {
        SetCursor(LoadCursor(nullptr, IDC_SIZENS));
    }
    return TRUE;
}

void CVirtualSplitterWnd::OnLButtonDown(int x, int y)
{
    if (!m_bDragging) {
        m_bDragging = true;
        m_pScreen->InvalidateChild(0, this);
    }
}

void CVirtualSplitterWnd::OnMouseMove(int x, int y)
{
    if (!m_bDragging) {
        return;
    }
    const bool horizontal = m_nOrientation == kMovesHorizontally;
    // std::clamp needs a low bound no higher than the high one; with m_nMaximum below m_nMinimum,
    // std::max narrows the range to m_nMinimum alone.
    const int along = std::clamp(horizontal ? x : y, m_nMinimum, std::max(m_nMinimum, m_nMaximum));
    m_nMinimum -= along;
    m_nMaximum -= along;
    // The bar centres on the mouse.
    const int offset = along - (horizontal ? m_width : m_height) / 2;
    CPoint topLeft = horizontal ? m_pScreen->ChildToClient(this, offset, 0) : m_pScreen->ChildToClient(this, 0, offset);
    if (CVirtualWnd* parent = m_pScreen->GetChildParent(this)) {
        topLeft = m_pScreen->ClientToChild(parent, topLeft.x, topLeft.y);
    }
    m_pScreen->MoveChild(this, topLeft.x, topLeft.y, topLeft.x + m_width, topLeft.y + m_height);
}

void CVirtualSplitterWnd::OnLButtonUp(int x, int y)
{
    if (!m_bDragging) {
        return;
    }
    // Cleared before the handler runs, so IsDragging() is already false inside OnSplitterMoved.
    // The position is not used, so a lost-mouse release ends the drag too.
    m_bDragging = false;
    if (m_pHandler != nullptr) {
        m_pHandler->OnSplitterMoved(m_nSplitterId);
    }
    m_pScreen->InvalidateChild(0, this);
}
