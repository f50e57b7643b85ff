// The chart page's quick-trade column: the price panel, the quote panel and the tick list stacked
// at the right of the charts.

#include "charts/kline/KLineView.h"

void CKLineView::CreateTradeColumn()
{
    m_tradeColumn.Create(m_screen);
}

int CKLineView::LayoutTradeColumn(int width, int top, int bottom)
{
    const bool shown = pxr9::foundation::IsPageBarShown(pxr9::foundation::PageBar::Information) &&
                       pxr9::intraday::ChartTradeColumn::FitsBeside(width);
    if (!shown) {
        m_tradeColumn.Place(CRect(), false);
        return width;
    }
    const int left = width - pxr9::intraday::ChartTradeColumn::kWidth;
    m_tradeColumn.Place(CRect(left, top, width, bottom), true);
    return left;
}
