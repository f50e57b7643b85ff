#pragma once
// The child window of the picture controls (CSkinImage, CGifImage): it paints the control's
// current picture stretched over its client area, and passes its other messages to the control.

#include "platform/gui/Wnd.h"

class CSkinImage;

namespace pxr9::ui::detail {

class PictureWindow final : public CWnd
{
public:
    explicit PictureWindow(CSkinImage& owner) : m_owner(owner) {}
    ~PictureWindow() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDestroy() override;

private:
    CSkinImage& m_owner;
};

} // namespace pxr9::ui::detail
