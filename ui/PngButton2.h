#pragma once
// CPngButton2: a button whose face is a strip of state pictures in a PNG file (0 normal, 1 hover,
// 2 pressed, 3 disabled; a strip of fewer than four has no disabled picture), stacked vertically
// or side by side, with a single-line caption. A press released over it posts the owner's message
// to the parent with wParam = the control id.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ButtonMouse.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/Wnd.h"
#include "ui/skinned/WindowToolTip.h"

class CFont;

class CPngButton2 : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    static constexpr int kSideBySide = 0;
    static constexpr int kStacked = 1;

    BOOL Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;
    // Keeps the path, count and layout and reads the picture's size (0 x 0 when it cannot be read).
    void SetImage(const CString& path, int stateCount, int layout);

    [[nodiscard]] CSize GetImageSize() const { return m_imageSize; }
    [[nodiscard]] bool IsHover() const { return m_mouse.IsHover(); }
    [[nodiscard]] bool IsPressed() const { return m_mouse.IsPressed(); }
    // The state picture shown now.
    [[nodiscard]] int StateImage() const;
    // Creates the tool tip on first use (else replaces its text) and sets its delay; FALSE before
    // the window exists. Without one the button shows no tip.
    BOOL SetToolTipText(const CString& text, int delayMs);
    [[nodiscard]] CToolTipCtrl* GetToolTipCtrl() const { return m_toolTip.Control(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // IPaintedCaption: centred on the whole button, on one line.
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

    UINT m_nClickMessage = 0;
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crTextDisabled = RGB(128, 128, 128);
    CFont* m_pFont = nullptr; // the owner's

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CString m_path;
    CBitmap m_picture;
    int m_stateCount = 1;
    int m_layout = kStacked;
    CSize m_imageSize;
    // A press ends when the mouse leaves the button, so dragging out and back in clicks nothing.
    pxr9::gui::ButtonMouse m_mouse{*this, {.focusOnPress = true, .exitCancelsPress = true}};
    pxr9::ui::WindowToolTip m_toolTip;
};
