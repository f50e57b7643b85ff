/*
 * Creates the page's window before any symbol is set on it; when creation fails, the page object
 * is freed and null returned.
 */
#include "charts/kline/ChartPageMaker.h"

namespace pxr9::kline {

std::unique_ptr<CKLineView> MakeChartPage(CWnd& parent, const CRect& rect, int chartPageNumber, UINT id)
{
    auto page = std::make_unique<CKLineView>();
    if (!page->Create(rect, &parent, id, chartPageNumber)) {
        return nullptr;
    }
    if (CKLineView::GetPresetCode() != 0) {
        page->InitSymbol(CKLineView::GetPresetCode(), 0, 0, 0);
    }
    return page;
}

} // namespace pxr9::kline
