#pragma once
// Moving and sizing a window with the mouse. A press on a window's caption or one of its sizing
// borders (as its WM_NCHITTEST answers) starts the drag; every mouse move then proposes a window
// rectangle, asks the window first (WM_MOVING for the caption, WM_SIZING with the dragged edge for a
// border: the handler may change the rectangle) and gives the window the rectangle it answered. The
// release of the button ends the drag. A window that wants to follow or limit the drag handles
// the two messages in its WindowProc.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/WindowTypes.h"

#include <QPoint>

class CWnd;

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
