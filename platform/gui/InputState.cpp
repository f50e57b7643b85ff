/*
 * Holds one record of capture, focus, pointer and key state, and answers the key-state queries
 * from it. State arrives through the setters and the Note methods; GetKeyState and
 * GetAsyncKeyState read it through IsVirtualKeyDown, which also asks Qt about modifiers and mouse
 * buttons. A window that goes away must pass through Forget, or its handle would linger here.
 */
#include "platform/gui/InputState.h"

#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"

#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace pxr9::gui::detail {

InputState& InputState::Get()
{
    static InputState state;
    return state;
}

HWND InputState::SetCapture(HWND hWnd)
{
    return std::exchange(m_capture, hWnd);
}

QPoint InputState::HeldInside(QPoint global) const
{
    if (!m_clip.has_value()) {
        return global;
    }
    // QRect's right() and bottom() are the last pixels inside, so both ends are allowed: left 10
    // and width 100 hold x = 200 at 109. The clip must cover at least one pixel each way, as
    // std::clamp needs low <= high.
    return {std::clamp(global.x(), m_clip->left(), m_clip->right()),
            std::clamp(global.y(), m_clip->top(), m_clip->bottom())};
}

HWND InputState::SetFocus(HWND hWnd)
{
    return std::exchange(m_focus, hWnd);
}

void InputState::TrackLeave(HWND hWnd)
{
    if (!IsTrackingLeave(hWnd)) {
        m_leaveTrackers.push_back(hWnd);
    }
}

void InputState::CancelLeave(HWND hWnd)
{
    std::erase(m_leaveTrackers, hWnd);
}

bool InputState::IsTrackingLeave(HWND hWnd) const
{
    return std::find(m_leaveTrackers.begin(), m_leaveTrackers.end(), hWnd) != m_leaveTrackers.end();
}

std::vector<HWND> InputState::TakeLeaveTrackersExcept(HWND except)
{
    std::vector<HWND> taken;
    // One pass both collects and removes, keeping the order. The caller owns the result and can
    // walk it while windows start or stop tracking.
    std::erase_if(m_leaveTrackers, [&](HWND hWnd) {
        if (hWnd == except) {
            return false;
        }
        taken.push_back(hWnd);
        return true;
    });
    return taken;
}

void InputState::SetKeyDown(UINT virtualKey, bool down)
{
    if (virtualKey >= 256) {
        return;
    }
    // Only the change from up to down flips the toggle, so auto-repeat does not: down, down, up
    // flips it once.
    if (down && !m_keysDown[virtualKey]) {
        m_keysToggled[virtualKey] = !m_keysToggled[virtualKey];
    }
    m_keysDown[virtualKey] = down;
}

void InputState::NoteModifiers(bool shift, bool control, bool alt, UINT eventKey)
{
    const std::pair<UINT, bool> modifiers[] = {{VK_SHIFT, shift}, {VK_CONTROL, control}, {VK_MENU, alt}};
    for (const auto& [key, down] : modifiers) {
        // Writing the event's own key here could hide its up-to-down change from SetKeyDown, and
        // the toggle would not flip.
        if (key != eventKey) {
            m_keysDown[key] = down;
        }
    }
}

void InputState::NoteButtons(bool left, bool right, bool middle)
{
    m_keysDown[VK_LBUTTON] = left;
    m_keysDown[VK_RBUTTON] = right;
    m_keysDown[VK_MBUTTON] = middle;
}

bool InputState::IsKeyDown(UINT virtualKey) const
{
    return virtualKey < 256 && m_keysDown[virtualKey];
}

bool InputState::IsKeyToggled(UINT virtualKey) const
{
    return virtualKey < 256 && m_keysToggled[virtualKey];
}

void InputState::Forget(HWND hWnd)
{
    if (m_capture == hWnd) {
        m_capture = nullptr;
    }
    if (m_focus == hWnd) {
        m_focus = nullptr;
    }
    if (m_pointerWindow == hWnd) {
        // Reset, not null: null would mean that no window lies under the cursor, while empty asks
        // for a new lookup.
        m_pointerWindow.reset();
    }
    CancelLeave(hWnd);
}

} // namespace pxr9::gui::detail

namespace {

bool IsVirtualKeyDown(int virtualKey)
{
    const auto& state = pxr9::gui::detail::InputState::Get();
    const Qt::KeyboardModifiers modifiers =
        QGuiApplication::instance() ? QGuiApplication::keyboardModifiers() : Qt::KeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::instance() ? QGuiApplication::mouseButtons() : Qt::MouseButtons();
    switch (virtualKey) {
    case VK_SHIFT:
        return state.IsKeyDown(VK_SHIFT) || modifiers.testFlag(Qt::ShiftModifier);
    case VK_CONTROL:
        return state.IsKeyDown(VK_CONTROL) || modifiers.testFlag(Qt::ControlModifier);
    case VK_MENU:
        return state.IsKeyDown(VK_MENU) || modifiers.testFlag(Qt::AltModifier);
    case VK_LBUTTON:
        return state.IsKeyDown(VK_LBUTTON) || buttons.testFlag(Qt::LeftButton);
    case VK_RBUTTON:
        return state.IsKeyDown(VK_RBUTTON) || buttons.testFlag(Qt::RightButton);
    case VK_MBUTTON:
        return state.IsKeyDown(VK_MBUTTON) || buttons.testFlag(Qt::MiddleButton);
    default:
        // A negative code becomes a huge UINT here, which IsKeyDown answers with false.
        return state.IsKeyDown(static_cast<UINT>(virtualKey));
    }
}

} // namespace

SHORT GetKeyState(int nVirtKey)
{
    const bool down = IsVirtualKeyDown(nVirtKey);
    const bool toggled =
        nVirtKey >= 0 && pxr9::gui::detail::InputState::Get().IsKeyToggled(static_cast<UINT>(nVirtKey));
    // Bit 15 makes the SHORT negative, so callers may test for < 0; a key both down and toggled
    // gives 0x8001.
    return static_cast<SHORT>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

SHORT GetAsyncKeyState(int vKey)
{
    return static_cast<SHORT>(IsVirtualKeyDown(vKey) ? 0x8000 : 0);
}
