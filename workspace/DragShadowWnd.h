#pragma once
// CDragShadowWnd: a translucent blue band that previews the docked positions panel while the
// dragged panel is over the aim band. It also keeps the state of the drag (CDragWnd reads and
// writes it): whether a drag runs, where the window is held, where the press on the dock was
// and whether the preview shows. UI thread.

#include "platform/gui/Wnd.h"

class CDragShadowWnd final : public CWnd
{
public:
    static constexpr int kHeight = 300;
    static constexpr BYTE kAlpha = 50;
    static constexpr COLORREF kColour = RGB(50, 150, 255);

    // Creates the hidden band, owned by the frame; its result is the creation's.
    BOOL CreateBand(CWnd* frame);

    int m_bDragging = 0;
    CPoint m_grab; // the cursor's offset from the floating window's top-left corner
    CWnd* m_pFrame = nullptr;
    CPoint m_pressPoint; // where a drag out of the dock began (screen)
    int m_bShadowShown = 0;

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
};
