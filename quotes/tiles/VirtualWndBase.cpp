/*
 * Lets a tree of controls share one host window by giving each a rectangle and translating between
 * parent, child and host coordinates. Paint, mouse and size calls go down through m_children,
 * while origins and visibility come from walking up m_parent. AddChild sets the child list and
 * rectangle but not the parent link, and Create sets the parent and host but not the list, so a
 * child needs both calls and then SetVisible. Hover is set by mouse moves and decides who receives
 * a press.
 */
#include "quotes/tiles/VirtualWndBase.h"

#include "quotes/tiles/logic/HostLayout.h"

#include "platform/gui/ComboBox.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

#include <algorithm>

BOOL CVirtualWndBase::Create(CWnd* host, int width, int height, CVirtualWndBase* parent)
{
    m_host = host;
    m_width = width;
    m_height = height;
    m_parent = parent;
    return TRUE;
}

void CVirtualWndBase::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
    for (CVirtualWndBase* child : m_children)
        child->OnSize(child->m_width, child->m_height);
}

void CVirtualWndBase::OnPaint(CDC* pDC)
{
    for (CVirtualWndBase* child : m_children) {
        if (!child->m_visible)
            continue;
        const CPoint previous = pDC->GetViewportOrg();
        const CPoint origin = child->GetHostOrigin();
        const CPoint own = GetHostOrigin();
        // The DC's origin is this control's own; the child sits at its offset from it.
        pDC->SetViewportOrg(previous.x + origin.x - own.x, previous.y + origin.y - own.y);
        child->OnPaint(pDC);
        pDC->SetViewportOrg(previous);
    }
}

void CVirtualWndBase::InvalidateRect(const RECT* rect, BOOL erase)
{
    if (m_host == nullptr || m_host->GetSafeHwnd() == nullptr || rect == nullptr)
        return;
    CRect inHost(*rect);
    LocalRectToHost(&inHost);
    m_host->InvalidateRect(&inHost, erase);
}

void CVirtualWndBase::Invalidate(BOOL erase)
{
    if (!IsVisible())
        return;
    const CRect whole = GetClientRect();
    InvalidateRect(&whole, erase);
}

void CVirtualWndBase::OnMouseLeave()
{
    if (m_hoverChild != nullptr) {
        m_hoverChild->OnMouseLeave();
        m_hoverChild = nullptr;
    }
}

// The first visible child in list order that contains the point takes the move, so of overlapping
// children the one added earlier wins. A child at (10, 20) sees the point (15, 26) as (5, 6).
void CVirtualWndBase::OnMouseMove(int x, int y)
{
    const CPoint point(x, y);
    if (m_hoverChild != nullptr && !m_hoverChild->m_rect.PtInRect(point)) {
        m_hoverChild->OnMouseLeave();
        m_hoverChild = nullptr;
    }
    for (CVirtualWndBase* child : m_children) {
        if (!child->m_visible || !child->m_rect.PtInRect(point))
            continue;
        // The child gets this move before OnMouseEnter, so an OnMouseMove override cannot rely on
        // the enter having run.
        child->OnMouseMove(x - child->m_rect.left, y - child->m_rect.top);
        if (child != m_hoverChild) {
            m_hoverChild = child;
            child->OnMouseEnter();
        }
        break;
    }
}

// The press goes to the child found by the last OnMouseMove, without a new hit test, so a move
// must come first. The member pointer dispatches virtually and reaches the child's override.
void CVirtualWndBase::PressHoverChild(int x, int y, MouseHandler handler)
{
    if (m_hoverChild == nullptr)
        return;
    m_captureChild = m_hoverChild;
    (m_captureChild->*handler)(x - m_captureChild->m_rect.left, y - m_captureChild->m_rect.top);
}

// The child that took the press gets the release even when the pointer has left it, so its
// coordinates can be negative: x = 5 reaches a child at left 20 as -15.
void CVirtualWndBase::ReleaseCaptureChild(int x, int y, MouseHandler handler)
{
    if (m_captureChild == nullptr)
        return;
    CVirtualWndBase* child = m_captureChild;
    // Cleared first, so a handler that runs further mouse calls does not meet the old capture.
    m_captureChild = nullptr;
    (child->*handler)(x - child->m_rect.left, y - child->m_rect.top);
}

LRESULT CVirtualWndBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    static_cast<void>(message);
    static_cast<void>(wParam);
    static_cast<void>(lParam);
    return 0;
}

void CVirtualWndBase::UpdateSkin()
{
    for (CVirtualWndBase* child : m_children)
        child->UpdateSkin();
}

BOOL CVirtualWndBase::CanDrag(int x, int y)
{
    static_cast<void>(x);
    static_cast<void>(y);
    return TRUE;
}

BOOL CVirtualWndBase::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    static_cast<void>(window);
    static_cast<void>(hitTest);
    static_cast<void>(message);
    return FALSE;
}

BOOL CVirtualWndBase::AddChild(CVirtualWndBase* child, const RECT& rect)
{
    if (child == nullptr || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return FALSE;
    child->m_rect = rect;
    m_children.push_back(child);
    return TRUE;
}

void CVirtualWndBase::MoveWindow(const RECT& rect)
{
    m_rect = rect;
    OnSize(m_rect.Width(), m_rect.Height());
}

// An attached window shows when show, flag and its own shown record are all set; otherwise it is
// hidden, even for show with flag FALSE. Children follow show with flag TRUE, including ones
// hidden singly before. The shown record is not changed, so it still decides the next time.
BOOL CVirtualWndBase::SetVisible(BOOL show, BOOL flag)
{
    const BOOL previous = m_visible;
    for (AttachedWindow& attached : m_attached) {
        if (attached.window->GetSafeHwnd() == nullptr)
            continue;
        if (show && attached.shown && flag)
            attached.window->ShowWindow(SW_SHOW);
        else
            attached.window->ShowWindow(SW_HIDE);
    }
    for (CVirtualWndBase* child : m_children)
        child->SetVisible(show, TRUE);
    m_visible = show;
    return previous;
}

BOOL CVirtualWndBase::IsVisible() const
{
    for (const CVirtualWndBase* control = this; control != nullptr; control = control->m_parent) {
        if (!control->m_visible)
            return FALSE;
    }
    return TRUE;
}

// A control at (10, 20) in a parent at (100, 50) has the origin (110, 70); the topmost control's
// own offset counts too.
CPoint CVirtualWndBase::GetHostOrigin() const
{
    CPoint origin(0, 0);
    for (const CVirtualWndBase* control = this; control != nullptr; control = control->m_parent) {
        origin.x += control->m_rect.left;
        origin.y += control->m_rect.top;
    }
    return origin;
}

CPoint CVirtualWndBase::HostToLocal(int x, int y) const
{
    const CPoint origin = GetHostOrigin();
    return {x - origin.x, y - origin.y};
}

CPoint CVirtualWndBase::LocalToHost(int x, int y) const
{
    const CPoint origin = GetHostOrigin();
    return {x + origin.x, y + origin.y};
}

void CVirtualWndBase::LocalRectToHost(RECT* rect) const
{
    const CPoint origin = GetHostOrigin();
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
}

// Hidden children still occupy their rectangles here, and so do hidden attached windows as long as
// they have a handle.
BOOL CVirtualWndBase::IsEmptyPoint(int x, int y) const
{
    const CPoint point(x, y);
    for (const AttachedWindow& attached : m_attached) {
        if (attached.window->GetSafeHwnd() != nullptr && attached.rect.PtInRect(point))
            return FALSE;
    }
    for (const CVirtualWndBase* child : m_children) {
        if (child->m_rect.PtInRect(point))
            return FALSE;
    }
    return TRUE;
}

CVirtualWndBase::AttachedWindow* CVirtualWndBase::FindAttached(CWnd* window)
{
    const auto it = std::find_if(m_attached.begin(), m_attached.end(),
                                 [window](const AttachedWindow& attached) { return attached.window == window; });
    return it == m_attached.end() ? nullptr : &*it;
}

void CVirtualWndBase::AttachWindow(CWnd* window, const RECT& rect)
{
    if (window == nullptr || FindAttached(window) != nullptr)
        return;
    // The record starts as not shown, so placing the window keeps it hidden until
    // SetAttachedShown, which sets the flag alone and needs a placing or SetVisible call after it.
    m_attached.push_back({window, CRect(rect), FALSE});
}

void CVirtualWndBase::SetAttachedShown(CWnd* window, BOOL shown)
{
    if (AttachedWindow* attached = FindAttached(window))
        attached->shown = shown;
}

void CVirtualWndBase::MoveAttachedWindow(CWnd* window, const RECT& rect)
{
    AttachedWindow* attached = FindAttached(window);
    if (attached == nullptr)
        return;
    // Stored before the checks, so a window without a handle or out of view keeps the place for
    // RepositionAttachedWindows.
    attached->rect = rect;
    if (window->GetSafeHwnd() == nullptr)
        return;
    // Partly in view is enough. The last test also proves that m_host has a window, so it is used
    // unchecked below.
    if (IsVisible() && attached->shown && IsRectVisibleInHost(&rect)) {
        CRect inHost(rect);
        LocalRectToHost(&inHost);
        CRect current;
        window->GetWindowRect(&current);
        m_host->ScreenToClient(&current);
        if (current.TopLeft() == inHost.TopLeft() && window->IsWindowVisible())
            return;
        window->MoveWindow(&inHost, TRUE);
        window->ShowWindow(SW_SHOW);
        window->UpdateWindow();
        return;
    }
    if (window->IsWindowVisible())
        window->ShowWindow(SW_HIDE);
}

void CVirtualWndBase::RepositionAttachedWindows()
{
    // The loop runs over a copy because moving and showing windows can send messages, and a
    // handler that changed m_attached would break its iterators.
    for (const AttachedWindow& attached : std::vector<AttachedWindow>(m_attached)) {
        if (attached.window->GetSafeHwnd() != nullptr)
            MoveAttachedWindow(attached.window, attached.rect);
    }
}

void CVirtualWndBase::ClearComboSelections()
{
    for (const AttachedWindow& attached : m_attached) {
        auto* combo = dynamic_cast<CComboBox*>(attached.window);
        if (combo == nullptr || combo->GetSafeHwnd() == nullptr || !attached.shown)
            continue;
        // A start of -1 removes the edit field's selection.
        combo->SetEditSel(-1, 0);
        combo->Invalidate(TRUE);
    }
}

BOOL CVirtualWndBase::IsRectVisibleInHost(const RECT* rect) const
{
    if (m_host == nullptr || m_host->GetSafeHwnd() == nullptr || rect == nullptr)
        return FALSE;
    CRect inHost(*rect);
    LocalRectToHost(&inHost);
    CRect client;
    m_host->GetClientRect(&client);
    if (const auto* host = dynamic_cast<const IVirtualHost*>(m_host); host != nullptr && host->IsScrollBarShown())
        client.right -= pxr9::tradetiles::kHostScrollBarWidth;
    CRect overlap;
    return overlap.IntersectRect(inHost, client) ? TRUE : FALSE;
}
