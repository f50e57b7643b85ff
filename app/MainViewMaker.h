#pragma once
// The maker of what fills the frame's main view. The program's main hands it to the application,
// so the shell does not link the windows above it in the build order (the quote board, the
// charts). Until the workspace's pages exist, the main view is one window: the quote board.

#include "platform/gui/Wnd.h"

#include <functional>
#include <memory>

namespace pxr9::app {

// Creates the main view's window as a child of `parent` covering `rect`; called on the UI thread
// once the symbol list has arrived. Null when it cannot be created.
using MainViewMaker = std::function<std::unique_ptr<CWnd>(CWnd& parent, const CRect& rect)>;

} // namespace pxr9::app
