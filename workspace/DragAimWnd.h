#pragma once
// CDragAimWnd: the half-transparent target band along the bottom of the main frame, shown while
// the positions panel is dragged; dropping the panel on it docks the panel. It shows a striped
// band with a dock mark in its middle. UI thread.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Wnd.h"

class CDragAimWnd final : public CWnd
{
public:
    static constexpr int kHeight = 59;
    static constexpr BYTE kAlpha = 180;

    CDragAimWnd();
    // Creates the hidden band, owned by the floating window.
    BOOL CreateBand(CWnd* owner);

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;

private:
    CBitmap m_icon;    // the dock mark, magenta for transparent
    CBitmap m_pattern; // one slice of the band, repeated along it
};
