#include "platform/gui/SizeMoveLoop.h"

#include "platform/core/Messages.h"
#include "platform/gui/InputState.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Wnd.h"

namespace pxr9::gui::detail {

UINT SizingEdgeOfHit(LRESULT hit)
{
    // HTLEFT .. HTBOTTOMRIGHT and WMSZ_LEFT .. WMSZ_BOTTOMRIGHT run in the same order.
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? static_cast<UINT>(hit - HTLEFT + WMSZ_LEFT) : 0;
}

CRect ProposedDragRect(const CRect& start, LRESULT hit, CPoint delta)
{
    CRect rect = start;
    if (hit == HTCAPTION) {
        rect.OffsetRect(delta.x, delta.y);
        return rect;
    }
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) {
        rect.left += delta.x;
    }
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) {
        rect.right += delta.x;
    }
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) {
        rect.top += delta.y;
    }
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) {
        rect.bottom += delta.y;
    }
    return rect;
}

SizeMoveLoop& SizeMoveLoop::Get()
{
    static SizeMoveLoop loop;
    return loop;
}

bool SizeMoveLoop::Begin(CWnd& window, LRESULT hit, QPoint cursor)
{
    // As on Windows, a drag needs the left button held (a press reported after its release starts
    // none), and a maximised or minimised window keeps its place and size.
    if ((hit != HTCAPTION && SizingEdgeOfHit(hit) == 0) || !InputState::Get().IsKeyDown(VK_LBUTTON) ||
        window.IsZoomed() || window.IsIconic()) {
        return false;
    }
    m_window = window.m_hWnd;
    m_hit = hit;
    window.GetWindowRect(&m_start);
    m_anchor = cursor;
    return true;
}

void SizeMoveLoop::Track(QPoint cursor)
{
    CWnd* window = ::IsWindow(m_window) ? CWnd::FromHandle(m_window) : nullptr;
    if (window == nullptr) {
        End();
        return;
    }
    const QPoint delta = cursor - m_anchor;
    CRect rect = ProposedDragRect(m_start, m_hit, CPoint(delta.x(), delta.y()));
    if (m_hit == HTCAPTION) {
        window->SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(static_cast<LPRECT>(rect)));
    } else {
        window->SendMessage(WM_SIZING, SizingEdgeOfHit(m_hit), reinterpret_cast<LPARAM>(static_cast<LPRECT>(rect)));
    }
    // The handler may have destroyed the window.
    if (::IsWindow(m_window)) {
        window->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void SizeMoveLoop::End()
{
    // The drag had the mouse: a capture taken by the press that started it (a title strip that
    // captures and then hands its press to the frame) goes with the drag, as on Windows.
    if (m_window != nullptr && InputState::Get().Capture() != nullptr) {
        ::ReleaseCapture();
    }
    m_window = nullptr;
    m_hit = 0;
}

} // namespace pxr9::gui::detail
