#include "platform/gui/ClientDC.h"

#include "platform/gui/DcState.h"
#include "platform/gui/Surface.h"
#include "platform/gui/Wnd.h"

using pxr9::gui::detail::Surface;

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    if (Surface* surface = pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*pWnd) : nullptr; surface != nullptr) {
        QImage& picture = surface->FittedPicture();
        m_pictureKey = picture.cacheKey();
        State().UsePicture(&picture, surface);
    }
}

CClientDC::~CClientDC()
{
    State().EndPainter();
    // Every write to the picture (a painter or its pixels) detaches it, which changes its key.
    if (Surface* surface = m_pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*m_pWnd) : nullptr;
        surface != nullptr && surface->FittedPicture().cacheKey() != m_pictureKey) {
        surface->Present();
    }
}
