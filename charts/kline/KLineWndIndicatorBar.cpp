// CKLineWnd and the chart page's indicator bar: the bar lists the chart's indicators again after
// every change of them or of the active pane.

#include "charts/kline/KLineWnd.h"

#include "charts/widgets/ZhiBiaoSwitchWnd.h"

void CKLineWnd::UpdateIndicatorBar()
{
    if (m_pIndicatorBar != nullptr) {
        m_pIndicatorBar->UpdateIndicatorList();
    }
}

void CKLineWnd::SetIndicatorBarState(int state)
{
    state = state ? 1 : 0;
    if (state == m_nIndicatorBarState) {
        return;
    }
    m_nIndicatorBarState = state;
    Redraw();
}
