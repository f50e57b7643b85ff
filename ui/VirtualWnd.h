#pragma once
// CVirtualWnd: a windowless control. It has no window handle; it lives in a CVirtualScreen, which
// calls the operations below in the control's own coordinates (origin at its top-left corner).
// Every base operation does nothing (CanFocus answers 1); controls override what they need. As a
// command target a control receives the commands and notifications of the real windows attached
// to it.

#include "platform/gui/CmdTarget.h"
#include "platform/gui/WindowTypes.h"

#include <vector>

class CDC;
class CVirtualScreen;

class CVirtualWnd : public CCmdTarget
{
public:
    CVirtualWnd() = default;
    ~CVirtualWnd() override = default;

    // True for the button-up the host sends when it lost the mouse during a press (the window lost
    // the capture or the mouse left it): that release has no position and is never a click.
    [[nodiscard]] static constexpr bool IsLostMouseRelease(int x, int y) { return x == -1 && y == -1; }

    // The host added the control (AddChild), with its size.
    virtual void OnCreate(CVirtualScreen* pScreen, int width, int height) {}
    // Never called by the host; owners may call it.
    virtual void OnDestroy() {}
    virtual void OnSize(int width, int height) {}
    // Paints on layer `layerId` (-1: the window's paint DC, the overlay pass).
    virtual void OnPaint(int layerId, CDC* pDC) {}
    // FALSE when OnPaint draws nothing on the layer now. Where no control of a layer's dirty area
    // draws, the host leaves the layer showing the layer below there, without copying its pixels
    // up. Answer TRUE whenever the control may draw on the layer.
    virtual BOOL DrawsOnLayer(int layerId) const { return TRUE; }
    // Where OnPaint draws on the layer (0 and -1 aside) now: rectangles in the control's
    // coordinates that hold every pixel it may change there. Outside them the host leaves the
    // layer showing the layer below, without copying its pixels up. FALSE (the default) when the
    // control may draw anywhere in its area.
    virtual BOOL GetLayerInk(int layerId, std::vector<CRect>& rects) const { return FALSE; }
    // Whether a button press on the control makes it the host's focus control.
    virtual BOOL CanFocus() { return TRUE; }
    // Nonzero when the control set the cursor.
    virtual BOOL OnSetCursor(int x, int y) { return FALSE; }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseMove(int x, int y) {}
    virtual void OnMouseWheel(int delta) {}
    virtual void OnLButtonDblClk(int x, int y) {}
    virtual void OnLButtonDown(int x, int y) {}
    // (-1, -1) when the host lost the mouse during the press (IsLostMouseRelease).
    virtual void OnLButtonUp(int x, int y) {}
    virtual void OnRButtonDown(int x, int y) {}
    // (-1, -1) when the host lost the mouse during the press (IsLostMouseRelease).
    virtual void OnRButtonUp(int x, int y) {}
    virtual void OnKeyUp(UINT virtualKey) {}
    // Never called by the host; the owning views forward key presses.
    virtual void OnKeyDown(UINT virtualKey) {}
    virtual void OnChar(UINT character) {}
    // A scroll bar attached to the control moved to `position`.
    virtual void OnScroll(UINT scrollBarId, int position) {}
    // A timer set with CVirtualScreen::SetChildTimer, by the control's own id.
    virtual void OnTimer(UINT timerId) {}
    // A message registered with CVirtualScreen::RegisterChildMessage.
    virtual void OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {}
    // A message for a real window attached to the control; nonzero eats it.
    virtual BOOL PreTranslateMessage(MSG* pMsg) { return FALSE; }
};
