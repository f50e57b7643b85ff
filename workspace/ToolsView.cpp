/*
 * Keeps a toolbar window, made by the pane content maker, over this pane or over another
 * rectangle. Moving the mouse over the pane shows the toolbar, resizing the pane places it again,
 * and WM_TOOLVIEW_STRIP lets other windows do both. The code has to cope with having no toolbar,
 * so each use starts from ToolsWnd and checks for null.
 */
#include "workspace/ToolsView.h"

#include "workspace/WorkspaceMessages.h"

CToolsView::CToolsView(pxr9::workspace::IPaneContentMaker* maker) : m_maker(maker)
{
    m_bCaptionButton = 0;
    m_nFixedHeight = kFixedHeight;
}

CToolsView::~CToolsView() = default;

int CToolsView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (IBusinessWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_maker != nullptr)
        m_strip = m_maker->MakeContent(kPaneToolStrip, *this, 0);
    if (const CWnd* strip = ToolsWnd(); strip != nullptr)
        m_hToolWnd = strip->GetSafeHwnd();
    UpdateSkin();
    return 0;
}

void CToolsView::OnDestroy()
{
    // The toolbar is a child of the main view: it goes with the pane.
    if (CWnd* strip = ToolsWnd(); strip != nullptr && strip->GetSafeHwnd() != nullptr)
        strip->DestroyWindow();
    // ToolsWnd reaches the window through m_strip, so the window has to be destroyed before the
    // content is released.
    m_strip.reset();
    m_hToolWnd = nullptr;
    IBusinessWnd::OnDestroy();
}

CWnd* CToolsView::ToolsWnd() const
{
    return m_strip != nullptr ? m_strip->Window() : nullptr;
}

void CToolsView::UpdateSkin()
{
    if (m_strip != nullptr)
        m_strip->UpdateSkin();
    IBusinessWnd::UpdateSkin();
}

void CToolsView::OnSize(UINT nType, int cx, int cy)
{
    IBusinessWnd::OnSize(nType, cx, cy);
    PlaceOverPane();
}

void CToolsView::PlaceOverPane()
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    PlaceToolsWnd(client);
}

void CToolsView::PlaceToolsWnd(CRect screenRect)
{
    CWnd* strip = ToolsWnd();
    CWnd* parent = GetParent();
    if (strip == nullptr || strip->GetSafeHwnd() == nullptr || parent == nullptr)
        return;
    // MoveWindow expects the parent's client coordinates. If the parent's client area starts at
    // screen y 150, a rectangle with its top at 200 puts the toolbar at y 51.
    parent->ScreenToClient(&screenRect);
    strip->MoveWindow(screenRect.left, screenRect.top + 1, screenRect.Width(), kStripHeight);
}

void CToolsView::OnMouseMove(UINT nFlags, CPoint point)
{
    IBusinessWnd::OnMouseMove(nFlags, point);
    Expand();
}

void CToolsView::Expand()
{
    // The visibility test keeps repeated mouse moves from showing and raising the toolbar again
    // each time.
    if (CWnd* strip = ToolsWnd(); strip != nullptr && strip->GetSafeHwnd() != nullptr && !strip->IsWindowVisible()) {
        strip->ShowWindow(SW_SHOW);
        strip->BringWindowToTop();
    }
}

void CToolsView::Collapse()
{
    if (CWnd* strip = ToolsWnd(); strip != nullptr && strip->GetSafeHwnd() != nullptr && strip->IsWindowVisible())
        strip->ShowWindow(SW_HIDE);
}

LRESULT CToolsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TOOLVIEW_STRIP)
        return IBusinessWnd::WindowProc(message, wParam, lParam);
    // Placing comes before expanding, so the toolbar appears at its new position at once.
    if (lParam == 1)
        PlaceOverPane();
    if (wParam == kToolStripExpand)
        Expand();
    else if (wParam == kToolStripCollapse)
        Collapse();
    return 0;
}
