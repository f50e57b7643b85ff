#pragma once
// The tool tip of the positions grid (dialog item 1370) of a window: one tip per grid, kept in a
// process-wide registry from the grid's window to its tip. Creating a tip replaces the grid's
// previous one; updating the text of a grid without a tip and removing a missing tip do nothing.
// The tips show whenever the mouse rests on the grid (initial and reshow delay 100 ms, shown for
// about 65 s, at most 150 pixels wide, with an empty title and the error icon). UI thread only.

#include "platform/core/CString.h"

class CToolTipCtrl;
class CWnd;

namespace pxr9::tradelists {

// The dialog item of the positions grid.
inline constexpr int kPositionsGridItem = 1370;

// Each returns 1, as the window layer's tool-tip calls do.
int CreateGridTooltip(CWnd* window, const CString& text);
int UpdateGridTooltipText(CWnd* window, const CString& text);
int RemoveGridTooltip(CWnd* window);
// The grid's tip, for switching it on or off; null when the grid has none.
[[nodiscard]] CToolTipCtrl* FindGridTooltip(CWnd* window);

} // namespace pxr9::tradelists

// Replaces the tool-tip text of the window's positions grid through the registry.
void UpdateDlgItemTip(CWnd* window, const CString& text);
