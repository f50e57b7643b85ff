#pragma once
// CStatic: a text label that paints itself as a Windows static control does. Before painting it
// asks its parent for colours with WM_CTLCOLORSTATIC (so the parent's OnCtlColor colours it),
// fills its client area with the answered brush, and draws its text in the DC's text colour with
// the alignment of its SS_* style (SS_CENTERIMAGE: one line, vertically centred). With SS_NOTIFY a
// click sends STN_CLICKED and a double click STN_DBLCLK to the parent.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/Wnd.h"

class CStatic : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    using CWnd::Create;

    // IPaintedCaption
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    // The font the text is drawn in: the window's, else the default GUI font.
    [[nodiscard]] CFont* TextFont() const;
    [[nodiscard]] UINT TextFormat() const;
};
