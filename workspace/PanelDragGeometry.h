#pragma once
// The arithmetic of dragging the positions panel between its dock and its floating window, kept
// apart from the windows so it can be checked on its own. Screen coordinates throughout.

#include "platform/core/Geometry.h"

namespace pxr9::workspace {

// How far the cursor must travel from the press on the docked panel, on either axis, before the
// panel leaves the dock (a move of this many pixels or fewer is a click).
inline constexpr int kPullOutDistance = 3;

// The floating window's new place while it is dragged: `window` moved so that its top-left corner
// is `cursor - grab`, then kept reachable inside the work area by the first rule that applies (a
// top within 10 pixels of the bottom edge or below it goes 30 pixels above that edge; a window
// pushed past the left edge keeps its right edge 15 pixels inside, past the right edge its left
// edge). The top edge is not held inside the work area.
[[nodiscard]] CRect PlaceDraggedWindow(const CRect& window, CPoint cursor, CPoint grab, const CRect& workArea);

// Where a press on the docked panel holds the floating window: the point's place inside the dock,
// scaled to the floating window's size (truncated toward zero), so the window appears under the
// cursor at the same relative place.
[[nodiscard]] CPoint GrabOffsetFromDock(CPoint pointInDock, CSize dock, CSize floating);

// The least size the floating window may be made: the panel's minimum, but never larger than the
// work area (the panel's minimum width is more than a 1024-pixel screen holds).
[[nodiscard]] CSize ReachableMinimum(CSize minimum, const CRect& workArea);

// The floating window as it is shown: no larger than the work area, and moved inside it when an
// edge lies outside (the left and top edges win over the right and bottom ones).
[[nodiscard]] CRect FitIntoWorkArea(const CRect& window, const CRect& workArea);

// The cursor has moved far enough from the press to pull the panel out of the dock.
[[nodiscard]] bool IsPullOut(CPoint press, CPoint cursor);

} // namespace pxr9::workspace
