#pragma once
// The chart page that windows outside it drive: the page window of the main view's active pane, but
// only while that pane is a chart page (business type 2). UI thread.

class CWnd;

namespace pxr9::widgets {

// The active pane's content window (the pane itself without one) when the pane is a chart page;
// null otherwise.
[[nodiscard]] CWnd* ActiveChartPage();

} // namespace pxr9::widgets
