/*
 * Ties a DC to its window's Surface for the length of one paint. The constructor aims the DC at
 * the surface's picture, clipped to the update region, and the destructor presents that same
 * region. With no window or no surface the DC gets no picture and rcPaint stays zero.
 */
#include "platform/gui/PaintDC.h"

#include "platform/gui/DcState.h"
#include "platform/gui/Surface.h"
#include "platform/gui/Wnd.h"

using pxr9::gui::detail::Surface;

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    m_ps.hdc = GetSafeHdc();
    Surface* surface = pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*pWnd) : nullptr;
    if (surface == nullptr) {
        return;
    }
    QImage& picture = surface->FittedPicture();
    const bool erase = surface->EraseRequested();
    const QRegion region = surface->TakeUpdateRegion();
    State().UsePicture(&picture, surface);
    State().SetBaseClip(region);
    const QRect bounds = region.boundingRect();
    m_ps.rcPaint = bounds.isEmpty() ? RECT{0, 0, 0, 0}
                                    : RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    // Sent only once picture and clip are set, because the handler draws through this very DC.
    if (erase && !region.isEmpty()) {
        m_ps.fErase = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetSafeHdc()), 0) == 0 ? TRUE : FALSE;
    }
}

CPaintDC::~CPaintDC()
{
    // The painter must finish with the picture before the surface presents it.
    State().EndPainter();
    if (Surface* surface = m_pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*m_pWnd) : nullptr; surface != nullptr) {
        // Drawing never left the update region taken at construction: only it is shown anew.
        surface->Present(State().BaseClip().value_or(QRegion()));
    }
}
