#pragma once
// CSkinButton: a skinned push button. It paints a background bitmap stretched to its width with
// both edges kept at their own width (magenta is transparent in the edges), over its background
// colour, and its caption. A click (button released over it) posts the button's message to the
// parent with wParam = the control id and lParam 0.
//
// With the four-state flag of SetBkBmp the bitmap holds four images of equal height stacked
// vertically: normal, hover, pressed, disabled; otherwise one image for every state.

#include "platform/gui/ButtonMouse.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/Wnd.h"

class CBitmap;
class CFont;

class CSkinButton : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    CSkinButton();
    ~CSkinButton() override;

    BOOL Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message);
    using CWnd::Create;
    // The bitmap stays the caller's; the edges keep their width when the button is stretched.
    void SetBkBmp(CBitmap* bitmap, int leftEdge, int rightEdge, BOOL fourStates);
    // Enables or disables the button and repaints it.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // The caption runs top to bottom (a tall narrow button): a caption with Han characters one
    // character a line, any other turned a quarter clockwise as one line.
    void SetTextVertical(BOOL vertical);
    [[nodiscard]] BOOL IsTextVertical() const { return m_textVertical ? TRUE : FALSE; }
    // Sets the caption and repaints the button.
    void SetWindowTextW(LPCTSTR text);

    // Set by the owner after construction.
    COLORREF m_crBk = RGB(42, 42, 43);
    COLORREF m_crText = RGB(214, 214, 214);
    COLORREF m_crTextChecked = RGB(255, 255, 255);
    COLORREF m_crTextDisabled = RGB(128, 128, 128);
    CFont* m_pFont = nullptr;  // not owned; null: the window's font
    BOOL m_bImageLeft = FALSE; // derived buttons put their state image left of the caption
    UINT m_nMsg = 0;           // posted to the parent on a click

    [[nodiscard]] bool IsHover() const { return m_mouse.IsHover(); }
    [[nodiscard]] bool IsPressed() const { return m_mouse.IsPressed(); }

    // IPaintedCaption (a vertical caption is laid out one character a line)
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    // Posts the click to the parent; derived buttons that notify differently override it.
    virtual void NotifyClick();
    // Draws the face: background colour, skin and caption.
    virtual void DrawFace(CDC& dc, const CRect& client);
    void DrawSkin(CDC& dc, const CRect& client) const;
    // Where the face draws the caption in the client area, and with which DrawText format.
    struct CaptionPlace
    {
        CRect box;
        UINT format = 0;
    };
    [[nodiscard]] virtual CaptionPlace PlaceCaption(const CRect& client) const;
    void DrawCaption(CDC& dc, const CRect& box, COLORREF colour, UINT format) const;

private:
    [[nodiscard]] int StateIndex() const;
    void DrawVerticalCaption(CDC& dc, const CRect& box, COLORREF colour) const;
    void DrawTurnedCaption(CDC& dc, const CRect& box, COLORREF colour, CFont& font) const;
    [[nodiscard]] CFont* CaptionFont() const;

    CBitmap* m_skin = nullptr; // not owned
    int m_leftEdge = 0;
    int m_rightEdge = 0;
    bool m_fourStates = false;
    bool m_textVertical = false;
    pxr9::gui::ButtonMouse m_mouse{*this};
};
