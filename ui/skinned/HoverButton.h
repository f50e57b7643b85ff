#pragma once
// HoverButton: the base of the self-painted skinned buttons. It is a plain visible child window that
// paints its whole face (so it never erases its background), keeps the mouse's hover and press and
// holds the caption font and colours its subclasses draw with, and the tool tip its owner may give it.

#include "platform/gui/ButtonMouse.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "ui/skinned/WindowToolTip.h"

namespace pxr9::ui {

class HoverButton : public CWnd
{
public:
    [[nodiscard]] bool IsHover() const { return m_mouse.IsHover(); }
    // Creates the tool tip on first use (else replaces its text) and sets its delay; FALSE before
    // the window exists. Without one the button shows no tip.
    BOOL SetToolTipText(const CString& text, int delayMs);
    [[nodiscard]] CToolTipCtrl* GetToolTipCtrl() const { return m_toolTip.Control(); }
    // Relays the button's input to its tool tip.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The owner's font for the caption (kept by the owner, which outlives the button); null goes
    // back to the button's own font.
    void SetCaptionFont(CFont* font) { m_captionFont = font; }

    COLORREF m_crText = RGB(214, 214, 214);
    COLORREF m_crTextDisabled = RGB(206, 203, 206);

protected:
    explicit HoverButton(pxr9::gui::ButtonMouse::Options mouseOptions = {});
    ~HoverButton() override;

    // Creates the window, mouse not over it, and asks for its first paint.
    bool CreateButton(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Enabled or disabled, the face changes: it is painted again.
    void OnEnable(BOOL bEnable) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    // Draws the window text, if there is any, in the caption font and the text colour of the
    // enabled state; draw(dc, caption) lays it out.
    template <typename Draw>
    void DrawCaption(CDC& dc, Draw draw)
    {
        CString caption;
        GetWindowText(caption);
        if (caption.IsEmpty()) {
            return;
        }
        CFont* previousFont = dc.SelectObject(m_captionFont != nullptr ? m_captionFont : &m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(IsWindowEnabled() ? m_crText : m_crTextDisabled);
        draw(dc, caption);
        dc.SelectObject(previousFont);
    }

    pxr9::gui::ButtonMouse m_mouse;
    CFont m_font;                   // the caption's
    CFont* m_captionFont = nullptr; // the owner's, drawn in place of m_font

private:
    WindowToolTip m_toolTip;
};

} // namespace pxr9::ui
