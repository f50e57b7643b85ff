#pragma once
// The content of the main view's tick-list pane (kind 12): the tick-by-tick view.

#include "workspace/PaneContent.h"

#include <memory>

class CWnd;

namespace pxr9::app {

// The view as a child of `pane`; null when its window cannot be made.
[[nodiscard]] std::unique_ptr<workspace::IPaneContent> MakeTickViewContent(CWnd& pane);

} // namespace pxr9::app
