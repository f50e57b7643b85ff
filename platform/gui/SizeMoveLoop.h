#pragma once
// Moving and sizing a window with the mouse. A press on a window's caption or one of its sizing
// borders (as its WM_NCHITTEST answers) starts the drag; every mouse move then proposes a window
// rectangle, asks the window first (WM_MOVING for the caption, WM_SIZING with the dragged edge for a
// border: the handler may change the rectangle) and gives the window the rectangle it answered. The
// release of the button ends the drag. A window that wants to follow or limit the drag handles
// the two messages in its WindowProc.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <QPoint>

class CWnd;

// Sent while the user drags a window: lParam points to the proposed window rectangle (screen
// coordinates), which the handler may change. WM_MOVING for the caption (wParam 0), WM_SIZING for
// a sizing border (wParam the WMSZ_ edge dragged).
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_MOVING = 0x0216;

// WM_NCHITTEST answers for the sizing borders.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;

// The edge a WM_SIZING drags.
inline constexpr UINT WMSZ_LEFT = 1;
inline constexpr UINT WMSZ_RIGHT = 2;
inline constexpr UINT WMSZ_TOP = 3;
inline constexpr UINT WMSZ_TOPLEFT = 4;
inline constexpr UINT WMSZ_TOPRIGHT = 5;
inline constexpr UINT WMSZ_BOTTOM = 6;
inline constexpr UINT WMSZ_BOTTOMLEFT = 7;
inline constexpr UINT WMSZ_BOTTOMRIGHT = 8;

namespace pxr9::gui::detail {

// The WMSZ_ edge of a sizing-border hit code; 0 for any other code (the caption included).
[[nodiscard]] UINT SizingEdgeOfHit(LRESULT hit);

// The rectangle a drag proposes: the start rectangle moved by `delta` for the caption, or with the
// dragged edges moved by it for a sizing border.
[[nodiscard]] CRect ProposedDragRect(const CRect& start, LRESULT hit, CPoint delta);

class SizeMoveLoop final
{
public:
    static SizeMoveLoop& Get();

    // Starts a drag of `window` when `hit` is the caption or a sizing border, the left button is
    // held and the window is neither maximised nor minimised; false otherwise.
    bool Begin(CWnd& window, LRESULT hit, QPoint cursor);
    [[nodiscard]] bool IsActive() const { return m_window != nullptr; }
    // One step of the drag to the cursor at `cursor` (screen coordinates).
    void Track(QPoint cursor);
    void End();

private:
    HWND m_window = nullptr;
    LRESULT m_hit = 0;
    CRect m_start;
    QPoint m_anchor;
};

} // namespace pxr9::gui::detail
