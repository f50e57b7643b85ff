#pragma once
// CTrackingLine: the line that follows the cursor while a split bar is dragged, a thin child of
// the main view above the panes. The page is laid out again only when the button is released.

#include "platform/gui/Wnd.h"

class CTrackingLine final : public CWnd
{
public:
    static constexpr int kThickness = 3;

    // Shows the line across `span` (the dragged bar's rectangle) at `position` along the drag axis:
    // a vertical line at x for a side-by-side split, a horizontal one at y otherwise.
    void Track(CWnd& host, const CRect& span, int position, bool sideBySide);
    void Hide();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};
