#pragma once
// CPngButtonEx: a push button that paints itself from a PNG holding its state pictures (0 normal,
// 1 pressed, 2 hover, 3 disabled), with an optional caption, border, drop-down arrow, colour
// swatch and tool tip. A press released over it posts the owner's message to the parent with
// wParam = the control id. With the check style it shows the checked (1) or unchecked (0) picture
// and flips that state on every completed click.

#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ButtonMouse.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/Wnd.h"
#include "ui/skinned/WindowToolTip.h"

// The hover overlay picture the chart tool window sets (null until then); drawn over a hovered
// button whose overlay flag is on.
extern CImageObj* g_pHoverOverlayImage;

class CPngButtonEx : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    static constexpr DWORD kStyle = 0x56002800;

    CPngButtonEx();
    ~CPngButtonEx() override;

    BOOL Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message);
    using CWnd::Create;
    void SetImage(const CString& path, int stateCount, int direction);
    void SetImageResource(UINT resourceId, int stateCount);
    void SetText(const CString& text);
    // A plain bordered text button without pictures, as the dialogs use: its font and colours.
    void SetBorderedText(CFont* font, COLORREF background, COLORREF pressedBackground, COLORREF text);
    // Enables or disables the button; enabling under the cursor brings the hover state back.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // Creates the tool tip on first use (else replaces its text) and sets its delay; FALSE before
    // the window exists.
    BOOL SetToolTipText(const CString& text, int delayMs);
    [[nodiscard]] CString GetToolTipText() { return m_toolTip.GetText(*this); }
    [[nodiscard]] CToolTipCtrl* GetToolTipCtrl() const { return m_toolTip.Control(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    [[nodiscard]] bool IsPressed() const { return m_mouse.IsPressed(); }
    [[nodiscard]] bool IsHover() const { return m_mouse.IsHover(); }
    // The state picture the button shows now.
    [[nodiscard]] virtual int StateImage() const;
    // Whether the caption shows whole in its box with the button's font (no end cut off).
    [[nodiscard]] bool IsCaptionWhole();
    // The narrowest client width at which the caption shows whole (its arrow column included).
    [[nodiscard]] int WidthForWholeCaption() const;
    // IPaintedCaption
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

    CImageObj m_image;
    BOOL m_bArrow = FALSE;
    BOOL m_bBorder = FALSE;
    COLORREF m_crArrowFill = RGB(205, 205, 205);
    COLORREF m_crArrowOutline = RGB(155, 155, 155);
    CBrush m_borderBrush;
    BOOL m_bCheckStyle = FALSE;
    BOOL m_bCheckState = FALSE;
    int m_nCharSpacing = 0;
    UINT m_nMessage = 0;
    CFont m_ownFont;
    CFont* m_pFont;
    COLORREF m_crBk = RGB(16, 23, 23);
    COLORREF m_crPressedBk = RGB(10, 18, 18);
    COLORREF m_crText = RGB(214, 214, 214);
    COLORREF m_crTextDisabled = RGB(206, 203, 206);
    BOOL m_bLeftAligned = FALSE;
    BOOL m_bHoverOverlay = FALSE;
    BOOL m_bColorSwatch = FALSE;
    COLORREF m_crSwatch = RGB(255, 0, 255);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    // Hover and press, shared with the check box.
    pxr9::gui::ButtonMouse m_mouse{*this, {.focusOnPress = true, .hoverNeedsEnabled = true}};

private:
    void DrawArrow(CDC& dc, const CRect& client) const;
    void DrawCaption(CDC& dc, const CRect& client);
    // Where the caption goes in the client rectangle, and its alignment flag.
    [[nodiscard]] CRect CaptionBox(const CRect& client, UINT& alignment) const;
    // The DrawText format of the caption with its alignment.
    [[nodiscard]] static UINT CaptionFormat(UINT alignment);
    // The caption's width laid out in the button's font (0 without a caption).
    [[nodiscard]] int CaptionTextWidth() const;

    pxr9::ui::WindowToolTip m_toolTip;
};
