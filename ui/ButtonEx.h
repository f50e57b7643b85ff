#pragma once
// CButtonEx: a bitmap-skinned push-button face with a normal and a hover image and a wrapped,
// centred caption. It sends no notification of its own. The skin (three state images stacked,
// the third unused) belongs to the parent; its edges keep their width, the one-pixel column after
// the left edge stretches over the middle.

#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CBitmap;

class CButtonEx : public CWnd
{
public:
    CButtonEx();
    ~CButtonEx() override;

    bool Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;
    // The skin of the handle (kept by the parent); a null handle leaves the button without one.
    void SetSkinBitmap(HBITMAP hBitmap);

    [[nodiscard]] bool IsHover() const { return m_hover; }

    COLORREF m_crText = RGB(214, 214, 214);
    COLORREF m_crTextDisabled = RGB(206, 203, 206);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CBitmap* m_skin = nullptr; // the parent's
    CSize m_skinSize;
    int m_leftEdge = 0;
    int m_rightEdge = 0;
    bool m_hover = false;
    CFont m_font;
};
