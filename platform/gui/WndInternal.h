#pragma once
// What the parts of CWnd's implementation (Wnd*.cpp) share: the registry of live windows and a few
// small helpers. Private to the window layer.

#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QRect>

#include <climits>
#include <unordered_map>

namespace pxr9::gui::detail {

// Every created window by its handle.
std::unordered_map<HWND, CWnd*>& WindowRegistry();

inline QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline bool HasQApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The top-level window the window lies in (the end of its WS_CHILD chain), itself when it is one.
// Unlike GetTopLevelParent, an owned window's owner does not count: the owned window is a top-level
// window of its own.
inline CWnd* TopLevelWindowOf(const CWnd& window)
{
    auto* topLevel = const_cast<CWnd*>(&window);
    while ((topLevel->GetStyle() & WS_CHILD) != 0 && topLevel->GetParent() != nullptr) {
        topLevel = topLevel->GetParent();
    }
    return topLevel;
}

// Wakes the modal loops waiting for events, so that each looks at its end condition again.
void WakeModalLoops();

// Holds the delivery of posted messages and timers while the innermost running modal loop has
// been ended and has not returned yet, and releases it otherwise. Called whenever a loop starts,
// is ended or returns.
void HoldDeliveryWhileInnermostModalLoopEnds();
// True while the innermost running modal loop has been ended and has not returned yet, its window
// is owned by `owner` and no loop around it has a window of that owner: the owner is still
// disabled, though the user already deals with it again.
[[nodiscard]] bool EndingModalLoopFrees(const CWnd& owner);

// A modal box or dialog is about to show: the window holding the mouse capture lets it go, as
// Windows' WM_CANCELMODE does, so the box takes the clicks instead of the window that was pressed.
void CancelModeForModal();

// A top-level window with a caption but no sizing border (WS_THICKFRAME) keeps the size the
// program gives it, as on Windows: the window manager gets equal minimum and maximum sizes, so it
// offers no resizing and draws no resize handle. Other windows are left as they are.
void KeepUserSizeFixed(QWidget& widget, const RECT& rect, DWORD style);

// Asks a top-level window whose size its style does not fix for its size limits
// (WM_GETMINMAXINFO, as Windows does before it sizes one), hands them to its widget as Qt's minimum
// and maximum size, so the user's sizing keeps to them too, and brings `rect` (the window's next
// rectangle) within them. An answer that leaves the limits open leaves limits that other code gave
// the widget as they are.
void ApplySizeLimits(CWnd& window, QWidget& widget, RECT& rect);

// The kind of Qt window a top-level window is. An owned window is a dialog to Qt, so that the
// window manager learns its owner (WM_TRANSIENT_FOR) and keeps it above the owner, as Windows keeps
// an owned window above its owner; tool windows stay tools, and always-on-top and unowned windows
// plain windows.
Qt::WindowType TopLevelWindowType(DWORD exStyle, bool owned);

// The result a modal loop holds while it runs.
inline constexpr int kModalRunning = INT32_MIN;

inline HWND HandleOf(const CWnd* window)
{
    return window != nullptr ? window->m_hWnd : nullptr;
}

} // namespace pxr9::gui::detail
