#pragma once
// CDragShowWnd: the picture of a grid cell or column being dragged; it follows the cursor once the
// mouse has moved more than 5 pixels, without drop targets or animation.

#include "ui/DragPictureWnd.h"

class CDragShowWnd : public pxr9::ui::DragPictureWnd
{
public:
    // Stores the picture rectangle and places the window there, topmost and hidden.
    void SetWindowRect(const RECT& screenRect);
    bool OnDragMove(CPoint screenPoint);
    void Hide();

private:
    CRect m_rcPicture;
};
