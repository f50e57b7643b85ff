#pragma once
// The dialog windows of the UI thread (the dialog class "#32770" of Windows): every CDialog that
// has a window and is not a child window, in creation order. Call on the UI thread.

#include "platform/gui/WindowTypes.h"

#include <vector>

[[nodiscard]] std::vector<HWND> CollectDialogWindows();

// The pop-up windows of the UI thread (WS_POPUP, not WS_CHILD, dialogs among them) in creation
// order. Call on the UI thread.
[[nodiscard]] std::vector<HWND> CollectPopupWindows();

// The top-level windows of the UI thread (not WS_CHILD: frames, dialogs, pop-ups) in creation
// order. Call on the UI thread.
[[nodiscard]] std::vector<HWND> CollectTopLevelWindows();

// Ends the window layer's open system dialogs (print, print preview, file, colour) and pop-up menus
// as cancelled, innermost first; how many. Call on the UI thread.
int EndSystemDialogs();
