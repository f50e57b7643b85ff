// CWnd: timers, relations, geometry, showing and state, text and font, focus and capture.
#include "platform/gui/Wnd.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/Font.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Surface.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>

#include <algorithm>
#include <utility>

using pxr9::gui::detail::HandleOf;
using pxr9::gui::detail::HasQApplication;
using pxr9::gui::detail::InputState;
using pxr9::gui::detail::Surface;
using pxr9::gui::detail::ToQRect;

// ---------------------------------------------------------------------------------------------
// Timers and relations

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer)
{
    // The :: is needed, since inside the class the plain name would find this member instead of
    // the global function.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

// For a window without WS_CHILD the "parent" is its owner. Code that needs the real containment
// must read m_parent.
CWnd* CWnd::GetParent() const
{
    return (m_style & WS_CHILD) != 0 ? m_parent : m_owner;
}

// Moves a child to another parent, or gives any other window a new owner, then brings the Qt
// widget into line. Returns what GetParent() gave before.
CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWnd* previous = GetParent();
    if (pWndNewParent == previous) {
        return previous;
    }
    const bool child = (m_style & WS_CHILD) != 0;
    if (child) {
        // m_parent and the parent's m_children must change together. The window joins at the end
        // of the new list, which makes it the last sibling for GetWindow.
        if (m_parent != nullptr) {
            std::erase(m_parent->m_children, this);
        }
        m_parent = pWndNewParent;
        if (m_parent != nullptr) {
            m_parent->m_children.push_back(this);
        }
    } else {
        SetOwner(pWndNewParent);
    }
    if (m_surface != nullptr) {
        QWidget* widget = m_surface->Widget();
        // A null parent widget makes this widget a top-level one in Qt.
        QWidget* newParent = pWndNewParent != nullptr ? pWndNewParent->GetWidget() : nullptr;
        Qt::WindowFlags flags = widget->windowFlags();
        if (!child) {
            // The owner may itself be a child, but top-level stacking works between top-level
            // widgets, so its enclosing window is used.
            newParent = newParent != nullptr ? newParent->window() : nullptr;
            // Owned or no longer owned, a plain top-level window follows its new owner's stacking.
            const Qt::WindowType type = widget->windowType();
            // Other kinds of top-level widget, such as pop-ups and tool tips, keep the type they
            // have.
            if (type == Qt::Window || type == Qt::Dialog) {
                flags = (flags & ~Qt::WindowType_Mask) |
                        pxr9::gui::detail::TopLevelWindowType(m_exStyle, newParent != nullptr);
            }
        }
        // Qt hides a widget and resets its position when its parent changes, so geometry and
        // visibility are set again from m_rect and m_style afterwards.
        widget->setParent(newParent, flags);
        widget->setGeometry(ToQRect(m_rect));
        widget->setVisible((m_style & WS_VISIBLE) != 0);
    }
    return previous;
}

CWnd* CWnd::GetOwner() const
{
    // A child without an owner of its own reports its parent.
    return m_owner != nullptr ? m_owner : GetParent();
}

// Keeps m_owner and the owner's m_owned list in step. Null only detaches the window; setting the
// same owner again moves it to the end of the list.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    if (m_owner != nullptr) {
        std::erase(m_owner->m_owned, this);
    }
    m_owner = pOwnerWnd;
    if (m_owner != nullptr) {
        m_owner->m_owned.push_back(this);
    }
}

CWnd* CWnd::GetTopLevelParent() const
{
    auto* window = const_cast<CWnd*>(this);
    // The climb uses GetParent(), so it passes from children to parents and on through owners: a
    // button in a dialog owned by the main frame leads to the frame, not the dialog.
    while (window->GetParent() != nullptr) {
        window = window->GetParent();
    }
    return window;
}

// Searches direct children only. When several share an ID, the first in m_children wins.
CWnd* CWnd::GetDlgItem(int nID) const
{
    for (CWnd* child : m_children) {
        if (child->m_controlId == static_cast<UINT>(nID)) {
            return child;
        }
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(std::exchange(m_controlId, static_cast<UINT>(nID)));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // Follows m_parent links at any depth and ignores owners. The search starts at pWnd's parent,
    // so a window is not its own child, and null gives FALSE.
    for (const CWnd* window = pWnd != nullptr ? pWnd->m_parent : nullptr; window != nullptr;
         window = window->m_parent) {
        if (window == this) {
            return TRUE;
        }
    }
    return FALSE;
}

// Sibling order is the order of m_children. ApplyZOrder restacks the widgets without touching that
// list, so the answers here need not match what is on top on screen.
CWnd* CWnd::GetWindow(UINT nCmd) const
{
    switch (nCmd) {
    case GW_CHILD:
        return m_children.empty() ? nullptr : m_children.front();
    case GW_OWNER:
        return m_owner;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        if (m_parent == nullptr) {
            return nullptr;
        }
        const auto& siblings = m_parent->m_children;
        // With children A, B, C, the next of B is C and the one before A is null. A window missing
        // from the list gives null in both directions.
        const auto self = std::find(siblings.begin(), siblings.end(), this);
        if (nCmd == GW_HWNDNEXT) {
            return self == siblings.end() || self + 1 == siblings.end() ? nullptr : *(self + 1);
        }
        return self == siblings.begin() || self == siblings.end() ? nullptr : *(self - 1);
    }
    default:
        return nullptr;
    }
}

// Changes style bits and carries out those with a visible effect. Returns whether any bit really
// changed, so adding a bit that is already set gives FALSE.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD previous = m_style;
    const DWORD wanted = (m_style & ~dwRemove) | dwAdd;
    // WS_VISIBLE and WS_DISABLED go through ShowWindow and EnableWindow so that the widget follows
    // and the matching messages are sent. SW_SHOWNA shows the window without activating it.
    if (((previous ^ wanted) & WS_VISIBLE) != 0) {
        ShowWindow((wanted & WS_VISIBLE) != 0 ? SW_SHOWNA : SW_HIDE);
    }
    if (((previous ^ wanted) & WS_DISABLED) != 0) {
        EnableWindow((wanted & WS_DISABLED) == 0);
    }
    // The remaining bits change only now, so handlers of WM_SHOWWINDOW and WM_ENABLE still see
    // their old values.
    m_style = wanted;
    // Only self-painted widgets take their focus policy from WS_TABSTOP; others keep their own.
    if (m_surface != nullptr && ((previous ^ wanted) & WS_TABSTOP) != 0 && m_surface->IsSelfPainted()) {
        m_surface->Widget()->setFocusPolicy((wanted & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    }
    if ((nFlags & SWP_FRAMECHANGED) != 0) {
        Invalidate();
    }
    return previous != wanted;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT /*nFlags*/)
{
    const DWORD previous = m_exStyle;
    m_exStyle = (m_exStyle & ~dwRemove) | dwAdd;
    if (m_surface != nullptr && m_surface->Widget()->isWindow() && ((previous ^ m_exStyle) & WS_EX_TOPMOST) != 0) {
        QWidget* widget = m_surface->Widget();
        // Changing a window flag makes Qt hide the widget, so its visibility is saved and restored
        // around the call. Of the extended styles only WS_EX_TOPMOST reaches the widget here, and
        // only for a top-level one.
        const bool visible = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, (m_exStyle & WS_EX_TOPMOST) != 0);
        widget->setVisible(visible);
    }
    return previous != m_exStyle;
}

// ---------------------------------------------------------------------------------------------
// Geometry

CSize CWnd::ClientSize() const
{
    // The client area is the whole window rectangle less the room for the scroll bars; nothing is
    // taken off for a caption or border.
    CSize size = m_rect.Size();
    if (m_surface != nullptr) {
        const QSize reserve = m_surface->ScrollBarReserve();
        // A window 10 wide with 16 reserved gives 0, not -6. Adding 0L makes the expression a
        // long, because std::max needs both arguments of one type.
        size.cx = std::max(0L + size.cx - reserve.width(), 0L);
        size.cy = std::max(0L + size.cy - reserve.height(), 0L);
    }
    return size;
}

// Adds up positions along the chain of child windows until a window that is not a child, whose
// m_rect is already in screen coordinates. A child at (10, 20) in a pop-up at (100, 100) starts at
// (110, 120).
CPoint CWnd::ClientOriginOnScreen() const
{
    if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
        return m_parent->ClientOriginOnScreen() + CSize(m_rect.left, m_rect.top);
    }
    return m_rect.TopLeft();
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const CSize size = ClientSize();
    *lpRect = CRect(0, 0, size.cx, size.cy);
}

// The result is in screen coordinates and, unlike the client rectangle, includes the scroll bars.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = CRect(ClientOriginOnScreen(), m_rect.Size());
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const CPoint origin = ClientOriginOnScreen();
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    const CPoint origin = ClientOriginOnScreen();
    static_cast<CRect*>(lpRect)->OffsetRect(origin.x, origin.y);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const CPoint origin = ClientOriginOnScreen();
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    const CPoint origin = ClientOriginOnScreen();
    static_cast<CRect*>(lpRect)->OffsetRect(-origin.x, -origin.y);
}

// Converts through screen coordinates; a null target leaves the result there. Going from a window
// at (100, 100) to one at (400, 100), x 310 becomes 410 on screen and then 10.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ClientToScreen(lpRect);
    if (pwndTo != nullptr) {
        pwndTo->ScreenToClient(lpRect);
    }
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    for (UINT i = 0; i < nCount; ++i) {
        ClientToScreen(&lpPoint[i]);
        if (pwndTo != nullptr) {
            pwndTo->ScreenToClient(&lpPoint[i]);
        }
    }
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    // A move keeps stacking and activation. bRepaint travels as SWP_NOREDRAW, which ApplyGeometry
    // checks before invalidating.
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    // Edges become a size here: (10, 20, 110, 70) asks for 100 by 50 at (10, 20).
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// Applies geometry, then stacking, then visibility, so a window being shown appears in its final
// place. Position is relative to the parent's client area for a child and to the screen otherwise.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    // Starting from the current rectangle keeps whatever SWP_NOMOVE or SWP_NOSIZE excludes.
    // MoveToXY keeps the size, and a negative size counts as 0.
    CRect rect = m_rect;
    if ((nFlags & SWP_NOMOVE) == 0) {
        rect.MoveToXY(x, y);
    }
    if ((nFlags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    ApplyGeometry(rect, nFlags);
    if ((nFlags & SWP_NOZORDER) == 0) {
        ApplyZOrder(pWndInsertAfter);
    }
    // If both flags are given, showing wins.
    if ((nFlags & SWP_SHOWWINDOW) != 0) {
        ShowWindow((nFlags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((nFlags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Stores the new rectangle, fits the widget to it and reports what changed, WM_MOVE before
// WM_SIZE. Either message is skipped when its value stayed the same.
void CWnd::ApplyGeometry(const CRect& rectInParent, UINT swpFlags)
{
    const CRect previous = m_rect;
    // Must be read before m_rect is replaced, because ClientSize() computes from it.
    const CSize previousClient = ClientSize();
    m_rect = rectInParent;
    if (m_surface != nullptr) {
        // Limits come before setGeometry, since Qt confines a new geometry to the minimum and
        // maximum size in force at that moment.
        pxr9::gui::detail::KeepUserSizeFixed(*m_surface->Widget(), m_rect, m_style);
        pxr9::gui::detail::ApplySizeLimits(*this, *m_surface->Widget(), m_rect);
        m_surface->Widget()->setGeometry(ToQRect(m_rect));
        m_surface->LayoutScrollBars();
    }
    if (previous.TopLeft() != m_rect.TopLeft()) {
        // Coordinates are cut to 16 bits: a left edge of -5 is sent as 65531, so a receiver has to
        // read the halves as signed.
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(m_rect.left), static_cast<WORD>(m_rect.top)));
    }
    const CSize client = ClientSize();
    // Client sizes are compared, not window sizes, so a scroll bar appearing or going during the
    // layout counts as well.
    if (!(previousClient == client)) {
        if ((swpFlags & SWP_NOREDRAW) == 0) {
            Invalidate();
        }
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.cx), static_cast<WORD>(client.cy)));
    }
}

// Null leaves the stacking alone. The wndTop family are markers recognised by address, so they are
// tested before pWndInsertAfter is treated as a real window.
void CWnd::ApplyZOrder(const CWnd* pWndInsertAfter)
{
    if (m_surface == nullptr || pWndInsertAfter == nullptr) {
        return;
    }
    QWidget* widget = m_surface->Widget();
    if (pWndInsertAfter == &wndTopMost || pWndInsertAfter == &wndNoTopMost) {
        // The arguments are the bits to remove and the bits to add: wndTopMost adds WS_EX_TOPMOST,
        // wndNoTopMost removes it. Raising comes after, since the flag change can hide and show
        // the widget again.
        ModifyStyleEx(pWndInsertAfter == &wndTopMost ? 0 : WS_EX_TOPMOST,
                      pWndInsertAfter == &wndTopMost ? WS_EX_TOPMOST : 0);
        widget->raise();
    } else if (pWndInsertAfter == &wndTop) {
        widget->raise();
    } else if (pWndInsertAfter == &wndBottom) {
        widget->lower();
    } else if (QWidget* above = pWndInsertAfter->GetWidget(); above != nullptr) {
        // Qt restacks only widgets with the same parent, so this places the window directly below
        // a sibling.
        widget->stackUnder(above);
    }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CWnd* reference = pAlternateOwner != nullptr ? pAlternateOwner : GetParent();
    // As on Windows, a top-level window is never centred on a hidden or minimised window (the
    // main frame before its first showing, say): it goes to the middle of the screen instead.
    if (reference != nullptr && (m_style & WS_CHILD) == 0 &&
        ((reference->GetStyle() & WS_VISIBLE) == 0 || reference->IsIconic())) {
        reference = nullptr;
    }
    // The screen is the fallback when there is no usable reference window.
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (reference != nullptr) {
        reference->GetWindowRect(&area);
        // A maximised window covers the work area, as soon as it is maximised: the window system
        // may not have reported its new size yet.
        if ((m_style & WS_CHILD) == 0 && reference->IsZoomed()) {
            area = GetWorkArea();
        }
    }
    CRect window;
    GetWindowRect(&window);
    // On a 1920 by 1080 screen a 400 by 300 window lands at 960 - 200 = 760 and 540 - 150 = 390.
    CPoint topLeft(area.CenterPoint().x - window.Width() / 2, area.CenterPoint().y - window.Height() / 2);
    if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
        // SetWindowPos expects a child's position in its own parent's coordinates, even if it was
        // centred on another window.
        m_parent->ScreenToClient(&topLeft);
    }
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes a point in client coordinates. Hidden children are skipped and the first match in
// m_children wins where children overlap. A point on no child gives this window, and one outside
// the client area gives null.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    for (CWnd* child : m_children) {
        if ((child->m_style & WS_VISIBLE) != 0 && child->m_rect.PtInRect(point)) {
            return child;
        }
    }
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) ? const_cast<CWnd*>(this) : nullptr;
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    // Asking Qt for the widget under a point needs a running QApplication.
    if (!HasQApplication()) {
        return nullptr;
    }
    return pxr9::gui::detail::WindowOfWidget(QApplication::widgetAt(QPoint(point.x, point.y)));
}

// ---------------------------------------------------------------------------------------------
// Showing and state

BOOL CWnd::ShowWindow(int nCmdShow)
{
    // The return value throughout is whether the window was visible before, not whether the call
    // worked.
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const bool wasVisible = (m_style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    // WM_SHOWWINDOW is sent only on a real change and before the style bit flips, so its handler
    // still finds the old state in m_style.
    if (show != wasVisible) {
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    }
    if (m_surface == nullptr) {
        return wasVisible ? TRUE : FALSE;
    }
    QWidget* widget = m_surface->Widget();
    const bool topLevel = widget->isWindow();
    // Set on every call, so an earlier show without activation does not affect a later one. It
    // must precede the show calls below to have an effect.
    widget->setAttribute(Qt::WA_ShowWithoutActivating,
                         nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINNOACTIVE);
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Minimising and maximising make sense for top-level widgets only; a child is just shown.
        topLevel ? widget->showMinimized() : widget->show();
        break;
    case SW_SHOWMAXIMIZED:
        topLevel ? widget->showMaximized() : widget->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        topLevel ? widget->showNormal() : widget->show();
        break;
    case SW_SHOWNOACTIVATE: // a minimised window comes back in its most recent size and position
        topLevel && widget->isMinimized() ? widget->showNormal() : widget->show();
        break;
    default:
        // A plain show() leaves a minimised or maximised state as it is.
        widget->show();
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    // Every window up the child chain must have WS_VISIBLE. The walk ends at the first window that
    // is not a child, so a hidden owner does not count.
    for (const CWnd* window = this; window != nullptr;
         window = (window->m_style & WS_CHILD) != 0 ? window->m_parent : nullptr) {
        if ((window->m_style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && (m_style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    const bool wasDisabled = (m_style & WS_DISABLED) != 0;
    // Nothing to do when the state already fits, and no WM_ENABLE either: for an enabled window
    // and TRUE both sides are false.
    if (wasDisabled == (bEnable == FALSE)) {
        return wasDisabled ? TRUE : FALSE;
    }
    m_style = bEnable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    if (m_surface != nullptr) {
        m_surface->Widget()->setEnabled(bEnable != FALSE);
    }
    // Sent after style and widget have changed, so the handler sees the new state, unlike with
    // WM_SHOWWINDOW. The return value tells whether the window was disabled before.
    SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    return m_surface != nullptr && m_surface->Widget()->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const
{
    return m_surface != nullptr && m_surface->Widget()->isMaximized() ? TRUE : FALSE;
}

void CWnd::BringWindowToTop()
{
    if (m_surface != nullptr) {
        m_surface->Widget()->raise();
        // A child is only raised among its siblings; activation is for top-level widgets.
        if (m_surface->Widget()->isWindow()) {
            m_surface->Widget()->activateWindow();
        }
    }
}

CWnd* CWnd::SetActiveWindow()
{
    // Read before the activation request, which may change the answer. Called on a child, this
    // activates the top-level window around it.
    CWnd* previous = GetActiveWindow();
    if (m_surface != nullptr) {
        m_surface->Widget()->window()->activateWindow();
    }
    return previous;
}

BOOL CWnd::SetForegroundWindow()
{
    BringWindowToTop();
    // TRUE means that there was a widget to activate, not that the window system granted the
    // request.
    return m_surface != nullptr ? TRUE : FALSE;
}

CWnd* CWnd::GetActiveWindow()
{
    return HasQApplication() ? pxr9::gui::detail::WindowOfWidget(QApplication::activeWindow()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text and font

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // Text and font go through messages, so a window that handles WM_SETTEXT or WM_SETFONT itself
    // takes part.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const
{
    const int length = GetWindowTextLength();
    // One character more than the length leaves room for the terminator that WM_GETTEXT writes.
    // For "first" that is 6 characters, of which 5 are reported as copied and kept by the resize.
    // std::max stops a negative result from turning into a huge size.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowText(buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(std::max(copied, 0)));
    rString = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // The message carries only the GDI handle, or null for no font, not the CFont object.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    const auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Focus, capture, leave tracking

CWnd* CWnd::SetFocus()
{
    // Must be read before the widget takes the focus, since its focus events can update InputState
    // and send the messages themselves. In that case the block below is skipped.
    CWnd* previous = FromHandle(InputState::Get().Focus());
    if (m_hWnd == nullptr || previous == this) {
        return previous;
    }
    if (m_surface != nullptr) {
        m_surface->Widget()->setFocus(Qt::OtherFocusReason);
    }
    if (InputState::Get().Focus() != m_hWnd) {
        // The widget's window is not active (or the window has no surface): the messages are
        // sent here, and the focus events that follow on activation find nothing changed.
        InputState::Get().SetFocus(m_hWnd);
        // InputState already names the new window, so GetFocus() inside either handler returns it.
        // The old window is told before the new one.
        if (previous != nullptr) {
            previous->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd), 0);
        }
        SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleOf(previous)), 0);
    }
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(InputState::Get().Focus());
}

CWnd* CWnd::SetCapture()
{
    const HWND previous = InputState::Get().SetCapture(m_hWnd);
    // Only a different window that held the capture is told of the loss; capturing again on the
    // same window sends nothing.
    if (previous != nullptr && previous != m_hWnd) {
        ::SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    // InputState holds the capture even without a grab. Qt can grab the mouse only for a visible
    // widget, and the offscreen platform is left out.
    if (m_surface != nullptr && m_surface->Widget()->isVisible() && QGuiApplication::platformName() != u"offscreen") {
        m_surface->Widget()->grabMouse();
    }
    return FromHandle(previous);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(InputState::Get().Capture());
}

// TME_CANCEL wins over TME_LEAVE when both are set. Other requests succeed without doing anything.
BOOL CWnd::TrackMouseEvent(DWORD dwFlags)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    if ((dwFlags & TME_CANCEL) != 0) {
        InputState::Get().CancelLeave(m_hWnd);
        return TRUE;
    }
    if ((dwFlags & TME_LEAVE) == 0) {
        return TRUE;
    }
    const QPoint cursor = InputState::Get().CursorPos();
    CRect window;
    GetWindowRect(&window);
    // With the cursor already outside there is no leaving left to wait for, so WM_MOUSELEAVE is
    // posted at once and arrives after this call has returned. The whole window counts, scroll
    // bars included.
    if (window.PtInRect(CPoint(cursor.x(), cursor.y()))) {
        InputState::Get().TrackLeave(m_hWnd);
    } else {
        PostMessage(WM_MOUSELEAVE);
    }
    return TRUE;
}
