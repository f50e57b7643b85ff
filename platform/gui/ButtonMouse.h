#pragma once
// ButtonMouse: the mouse side of a self-painted push button, kept by the button as a member. The
// button forwards its mouse messages here and paints from IsHover()/IsPressed(). Hover asks for the
// leave notification on entry; a press on the enabled button takes the mouse capture until the
// release, and a release over the enabled button after a press is a click. Every change of state
// repaints the button; a press is painted at once, before the capture is taken.

#include "platform/core/Geometry.h"

class CWnd;

namespace pxr9::gui {

class ButtonMouse
{
public:
    // What differs between the buttons; the defaults suit a plain skinned button.
    struct Options
    {
        bool focusOnPress = false;      // a press takes the keyboard focus, as a dialog's push button does
        bool hoverNeedsEnabled = false; // a disabled button shows no hover
        bool exitCancelsPress = false;  // leaving the button while pressed ends the press without a click
    };

    enum class Release
    {
        kNone,    // no press was under way
        kOutside, // the press ended away from the button, or on a disabled one: no click
        kClick,
    };

    explicit ButtonMouse(CWnd& button);
    ButtonMouse(CWnd& button, Options options);

    [[nodiscard]] bool IsHover() const { return m_hover; }
    [[nodiscard]] bool IsPressed() const { return m_pressed; }

    // True when the mouse has just come over the button (a tool tip refreshes its text then).
    bool OnMouseMove(CPoint point);
    void OnMouseLeave();
    // Starts a press; false (and nothing changes) on a disabled button.
    bool OnLButtonDown();
    // Ends a press under way, releasing the capture.
    Release OnLButtonUp(CPoint point);
    // Forgets hover and press (the button is being created or disabled), releasing a capture it holds.
    void Reset();

private:
    void SetHover(bool hover);
    void EndPress();
    [[nodiscard]] bool IsInside(CPoint point) const;

    CWnd& m_button;
    Options m_options;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace pxr9::gui
