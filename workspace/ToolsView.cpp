#include "workspace/ToolsView.h"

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
    UpdateSkin();
    return 0;
}

void CToolsView::OnDestroy()
{
    // The toolbar is a child of the main view: it goes with the pane.
    if (CWnd* strip = ToolsWnd(); strip != nullptr && strip->GetSafeHwnd() != nullptr)
        strip->DestroyWindow();
    m_strip.reset();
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
    parent->ScreenToClient(&screenRect);
    strip->MoveWindow(screenRect.left, screenRect.top + 1, screenRect.Width(), kStripHeight);
}

void CToolsView::OnMouseMove(UINT nFlags, CPoint point)
{
    IBusinessWnd::OnMouseMove(nFlags, point);
    if (CWnd* strip = ToolsWnd(); strip != nullptr && strip->GetSafeHwnd() != nullptr) {
        strip->ShowWindow(SW_SHOW);
        strip->BringWindowToTop();
    }
}
