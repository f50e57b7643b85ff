#pragma once
// CSkinCheckBox: a skinned check box. A click (press released over it) flips its checked state and
// posts its message to the parent with wParam = the control id. It paints its state picture
// (image 0 unchecked, 1 checked, of the owner's image list) beside its caption, on the image side
// the owner chooses.

#include "platform/gui/ButtonMouse.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/Wnd.h"

class CFont;
class CImageList;

class CSkinCheckBox : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    // The last argument is the base library's style option; these check boxes have one look.
    BOOL Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message, BOOL flag);
    using CWnd::Create;

    // Set by the owner after construction.
    BOOL m_bChecked = FALSE;
    CImageList* m_pImageList = nullptr; // the owner's: unchecked, checked
    COLORREF m_crBk = RGB(26, 26, 26);
    COLORREF m_crText = RGB(255, 255, 255);
    CFont* m_pFont = nullptr;
    BOOL m_bImageLeft = TRUE;
    UINT m_nMsg = 0;

    // Draws image `index` of the image list at (x, y) with its transparency.
    void DrawStateImage(CDC& dc, int index, int x, int y) const;
    // IPaintedCaption
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    // The caption's box beside the state picture, within the client rectangle.
    [[nodiscard]] CRect CaptionBox(const CRect& client) const;

    pxr9::gui::ButtonMouse m_mouse{*this};
};
