#pragma once
// The window menu of a window with WS_SYSMENU (the menu Windows opens from a caption's icon):
// restore, minimise, maximise and close, each with WM_SYSCOMMAND's SC_ value as its command. The
// window layer keeps one menu per window until the window is gone. UI thread only.

class CMenu;
class CWnd;

namespace pxr9::gui {

// The window's menu, its items enabled by the window's state at this call; null without
// WS_SYSMENU. `revert` drops the menu (items the program relabelled come back as built) and
// answers null.
CMenu* GetSystemMenu(CWnd& window, bool revert = false);

} // namespace pxr9::gui
