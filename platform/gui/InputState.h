#pragma once
// The process-wide input state of the window layer (UI thread only): which window has the mouse
// capture and the keyboard focus, which windows wait for WM_MOUSELEAVE, where the cursor was
// last seen, and which keys are down.

#include "platform/gui/WindowTypes.h"

#include <QPoint>
#include <QRect>

#include <optional>

#include <vector>

namespace pxr9::gui::detail {

class InputState final
{
public:
    static InputState& Get();

    [[nodiscard]] HWND Capture() const { return m_capture; }
    // Returns the previous capture window.
    HWND SetCapture(HWND hWnd);

    [[nodiscard]] HWND Focus() const { return m_focus; }
    // Returns the previous focus window.
    HWND SetFocus(HWND hWnd);

    void TrackLeave(HWND hWnd);
    void CancelLeave(HWND hWnd);
    [[nodiscard]] bool IsTrackingLeave(HWND hWnd) const;
    // The windows that wait for WM_MOUSELEAVE other than `except`; they stop waiting.
    std::vector<HWND> TakeLeaveTrackersExcept(HWND except);

    // A new position forgets the window found under the old one.
    void SetCursorPos(QPoint global)
    {
        if (global != m_cursor)
            m_pointerWindow.reset();
        m_cursor = global;
    }
    [[nodiscard]] QPoint CursorPos() const { return m_cursor; }
    // The window last found under the cursor (null: none there); none when not looked up since the
    // cursor moved. Finding it asks the display server, and SetCursor asks often (a grid shows the
    // wait cursor for every row it selects), so it is found once per position.
    [[nodiscard]] std::optional<HWND> PointerWindow() const { return m_pointerWindow; }
    void SetPointerWindow(HWND hWnd) { m_pointerWindow = hWnd; }

    // The rectangle the pointer is held in (ClipCursor); none while it moves freely.
    void SetClip(std::optional<QRect> clip) { m_clip = clip; }
    [[nodiscard]] std::optional<QRect> Clip() const { return m_clip; }
    // The point itself when it lies inside the clip (or there is none), else the nearest point
    // inside.
    [[nodiscard]] QPoint HeldInside(QPoint global) const;

    void SetKeyDown(UINT virtualKey, bool down);
    // Shift, Ctrl and Alt as an input event reports them (the event's own key excepted: its
    // press or release sets it), so GetKeyState answers what held during the message.
    void NoteModifiers(bool shift, bool control, bool alt, UINT eventKey);
    // The mouse buttons held, as a mouse event reports them.
    void NoteButtons(bool left, bool right, bool middle);
    [[nodiscard]] bool IsKeyDown(UINT virtualKey) const;
    [[nodiscard]] bool IsKeyToggled(UINT virtualKey) const;

    // Forgets a window that is being destroyed.
    void Forget(HWND hWnd);

private:
    HWND m_capture = nullptr;
    HWND m_focus = nullptr;
    std::vector<HWND> m_leaveTrackers;
    QPoint m_cursor;
    std::optional<HWND> m_pointerWindow;
    std::optional<QRect> m_clip;
    bool m_keysDown[256] = {};
    bool m_keysToggled[256] = {};
};

} // namespace pxr9::gui::detail
