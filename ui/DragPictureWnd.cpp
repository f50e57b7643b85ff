/*
 * Keeps a copy of the dragged cell in a memory bitmap, paints it onto a layered window, and
 * decides when a press has become a drag. The window must exist and have its final size before
 * SetImage, whose bitmap takes the client size of that moment. Once the owner has set the press
 * point and armed the window, the derived classes feed mouse points to Advance and act on the step
 * it returns.
 */
#include "ui/DragPictureWnd.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/WindowClass.h"
#include "ui/skinned/MemDCLy.h"

#include <cstdlib>

namespace pxr9::ui {
namespace {
constexpr int kInitialWidth = 500;
constexpr int kInitialHeight = 36;
} // namespace

BOOL DragPictureWnd::Create(CWnd* pParentWnd)
{
    LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    if (!CreateEx(WS_EX_LAYERED, className, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, kInitialWidth, kInitialHeight), pParentWnd, 0)) {
        return FALSE;
    }
    // A layered window stays invisible until its attributes have been set once, even after it is
    // shown.
    SetAlpha(kAlpha);
    return TRUE;
}

void DragPictureWnd::SetAlpha(BYTE alpha)
{
    m_alpha = alpha;
    SetLayeredWindowAttributes(0, alpha, LWA_ALPHA);
}

bool DragPictureWnd::SetImage(CDC* pSourceDC, const RECT& sourceRect)
{
    if (pSourceDC == nullptr || pSourceDC->GetSafeHdc() == nullptr) {
        return false;
    }
    // GDI does not delete a bitmap that is still selected into a device context, so the old one is
    // put back first.
    if (m_pictureDC != nullptr && m_pOldBitmap != nullptr) {
        m_pictureDC->SelectObject(m_pOldBitmap);
    }
    m_picture.DeleteObject();
    m_pictureDC = std::make_unique<CDC>();
    CRect client;
    GetClientRect(&client);
    CDC* windowDC = GetDC();
    m_pictureDC->CreateCompatibleDC(windowDC);
    // The bitmap is matched to the window's context; a new memory context would give a monochrome
    // one.
    m_picture.CreateCompatibleBitmap(windowDC, client.Width(), client.Height());
    ReleaseDC(windowDC);
    m_pOldBitmap = m_pictureDC->SelectObject(&m_picture);
    const CRect source(sourceRect);
    m_pictureDC->StretchBlt(0, 0, source.Width(), source.Height(), pSourceDC, source.left, source.top, source.Width(),
                            source.Height(), SRCCOPY);
    Invalidate();
    return true;
}

BOOL DragPictureWnd::OnEraseBkgnd(CDC* pDC)
{
    // OnPaint covers the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void DragPictureWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    if (m_pictureDC != nullptr) {
        dc.BitBlt(0, 0, client.Width(), client.Height(), m_pictureDC.get(), 0, 0, SRCCOPY);
    }
}

DragPictureWnd::DragStep DragPictureWnd::Advance(CPoint point)
{
    if (!m_bArmed) {
        return DragStep::NotArmed;
    }
    if (!m_bDragging) {
        // Each axis is tested by itself: a move of (5, 5) is still below the threshold, one of (6,
        // 0) starts the drag.
        if (std::abs(point.x - m_ptPress.x) <= kThreshold && std::abs(point.y - m_ptPress.y) <= kThreshold) {
            return DragStep::BelowThreshold;
        }
        m_bDragging = true;
        m_bJustStarted = true;
        return DragStep::Started;
    }
    m_bJustStarted = false;
    return DragStep::Following;
}

void DragPictureWnd::ResetDrag()
{
    m_bArmed = false;
    m_bDragging = false;
    m_bJustStarted = false;
}

} // namespace pxr9::ui
