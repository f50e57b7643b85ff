#pragma once
// Whether a click hits an indicator as the intraday and tick charts draw it: lines of consecutive
// values, boxes between two series, sticks down to zero, dots, and the volume columns of the
// "VOL" and "AMOUNT" panes. Both charts select indicators through these, so a box series is hit
// on its boxes alone, never on the joining segments it does not draw.

#include "charts/intraday/IndicatorPaneChart.h"
#include "formula/IndicatorObject.h"

#include <functional>

namespace pxr9::intraday {

// Whether the point lies within the hit tolerance of one of the object's lines over the chart's
// data indices (inside a box for a box series).
[[nodiscard]] bool HitTestIndicatorLines(const IIndicatorPaneChart& chart, const IndicatorObject& object, int pane,
                                         CPoint point);
// Whether the point lies within the hit tolerance of a column from valueAt(i) down to zero, at
// each data index i of the chart.
[[nodiscard]] bool HitTestColumns(const IIndicatorPaneChart& chart, int pane, CPoint point,
                                  const std::function<double(int)>& valueAt);
// The objects whose panes show volume columns in place of their formula's sticks.
[[nodiscard]] bool IsVolumeLike(const CString& name);

} // namespace pxr9::intraday
