#pragma once
// CSkinButtonEx: a bitmap-skinned button with four state images stacked in its skin (normal,
// hover or pressed, hover and pressed, disabled) that posts its click message to the parent when
// a press is released over it. The skin belongs to the parent; the edges keep their width and are
// drawn with magenta transparent over the edge background colour.

#include "ui/skinned/HoverButton.h"

class CBitmap;

class CSkinButtonEx : public pxr9::ui::HoverButton
{
public:
    static constexpr UINT kDefaultClickMessage = WM_USER + 103;
    static constexpr UINT kControlId = 100002;

    CSkinButtonEx();
    ~CSkinButtonEx() override;

    bool Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd);
    // A button of the given control id that posts the given message on a click.
    bool Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT clickMessage);
    using CWnd::Create;
    // The skin of the handle (kept by the parent); a null handle leaves the button without one.
    void SetSkinBitmap(HBITMAP hBitmap);

    [[nodiscard]] bool IsPressed() const { return m_mouse.IsPressed(); }
    // The state image shown now: 0 normal, 1 hover or pressed, 2 both, 3 disabled.
    [[nodiscard]] int StateImage() const;

    UINT m_nClickMessage = kDefaultClickMessage;
    COLORREF m_crEdgeBackground = RGB(82, 81, 82);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    CBitmap* m_skin = nullptr; // the parent's
    int m_skinWidth = 0;
    int m_imageHeight = 0;
    int m_leftEdge = 0;
    int m_rightEdge = 0;
};
