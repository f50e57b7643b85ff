#pragma once
// The chart page that windows outside it drive: the main view's active pane, but only while that
// pane is a chart page (business type 2). UI thread.

class CWnd;

namespace pxr9::widgets {

// The active pane when it is a chart page with a window; null otherwise.
[[nodiscard]] CWnd* ActiveChartPage();

} // namespace pxr9::widgets
