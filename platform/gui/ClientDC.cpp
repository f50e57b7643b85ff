#include "platform/gui/ClientDC.h"

#include "platform/gui/DcState.h"
#include "platform/gui/Surface.h"
#include "platform/gui/Wnd.h"

using pxr9::gui::detail::Surface;

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    if (Surface* surface = pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*pWnd) : nullptr; surface != nullptr) {
        State().UsePicture(&surface->FittedPicture(), surface);
    }
}

CClientDC::~CClientDC()
{
    State().EndPainter();
    if (Surface* surface = m_pWnd != nullptr ? pxr9::gui::detail::SurfaceOf(*m_pWnd) : nullptr; surface != nullptr) {
        surface->Present();
    }
}
