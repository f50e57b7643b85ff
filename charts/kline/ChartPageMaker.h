#pragma once
// The one entry through which the rest of the program hosts a chart page: it creates the page as
// a visible child of `parent` covering `rect`, with its settings of chart page number 1..4, and
// shows the code of the chart page closed last (when there was one) in its period. The caller
// owns the page; destroying it drops the page's quote subscription. UI thread.

#include "charts/kline/KLineView.h"

#include <memory>

namespace pxr9::kline {

// The created page, or null when its windows cannot be created.
[[nodiscard]] std::unique_ptr<CKLineView> MakeChartPage(CWnd& parent, const CRect& rect, int chartPageNumber = 1,
                                                        UINT id = 0);

} // namespace pxr9::kline
