#pragma once
// CButtonEx: a bitmap-skinned push-button face with a normal and a hover image and a wrapped,
// centred caption. It sends no notification of its own. The skin (three state images stacked,
// the third unused) belongs to the parent; its edges keep their width, the one-pixel column after
// the left edge stretches over the middle.

#include "ui/skinned/HoverButton.h"

class CBitmap;

class CButtonEx : public pxr9::ui::HoverButton
{
public:
    CButtonEx();
    ~CButtonEx() override;

    bool Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;
    // The skin of the handle (kept by the parent); a null handle leaves the button without one.
    void SetSkinBitmap(HBITMAP hBitmap);

protected:
    void OnPaint() override;

private:
    CBitmap* m_skin = nullptr; // the parent's
    CSize m_skinSize;
    int m_leftEdge = 0;
    int m_rightEdge = 0;
};
