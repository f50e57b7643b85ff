// The chart page's full-page tick list, shown in place of its chart (chart mode 4), with the store
// notices it reads on. The compact list is its quick-trade column's (ChartTradeColumn).

#include "charts/kline/KLineView.h"

#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"

namespace {

constexpr UINT kPageUpKey = 33;
constexpr UINT kPageDownKey = 34;
constexpr UINT kEscapeKey = 27;

} // namespace

void CKLineView::AddTickLists()
{
    // The quick-trade column holds the compact list (CreateTradeColumn); the full-page list is
    // shown by the chart switch.
    m_screen.AddChild(&m_fullTickList, nullptr, FALSE, CRect());
    CDetailData& ticks = CData::GetInstance()->GetDetailData();
    ticks.RemoveWnd(GetSafeHwnd()); // registered once, whoever else of the page registers it
    ticks.AddWnd(GetSafeHwnd());
    ActivateTickLists();
}

void CKLineView::ActivateTickLists()
{
    // The compact list reads with its quick-trade column (ChartTradeColumn::Activate).
    if (IsFullTickListShown())
        m_fullTickList.SetActive(TRUE);
}

void CKLineView::ShowTickListCode(int codeId)
{
    m_fullTickList.SetCode(codeId);
}

void CKLineView::RouteTickListNotice(WPARAM kind, LPARAM id)
{
    switch (kind) {
    case DN_TICK:
    case DN_TICK_UPDATE:
    case DN_ALL:
        m_fullTickList.UpdateData(static_cast<int>(id), FALSE);
        break;
    case DN_REQUEST_AGAIN:
        m_fullTickList.UpdateData(m_nCodeId, TRUE);
        break;
    case DN_LANGUAGE_CHANGED:
        m_fullTickList.UpdateTexts();
        break;
    default:
        break;
    }
}

void CKLineView::ShowFullTickList(bool show)
{
    if (show == IsFullTickListShown())
        return;
    if (show) {
        m_fullTickList.ResetFilter();
        SwitchChart(pxr9::charts::kChartModeFullTickList);
    } else {
        SwitchChart(m_nPreviousMode >= 0 ? m_nPreviousMode : 0);
    }
}

void CKLineView::LayoutFullTickList(int width, int height, int top)
{
    if (!IsFullTickListShown())
        return;
    // The list takes the chart area and the indicator bar's place under it.
    m_screen.ShowChild(&m_indicatorBar, FALSE);
    m_screen.MoveChild(&m_fullTickList, 0, top, width, height);
}

bool CKLineView::OnTickListKey(UINT key)
{
    if (!IsFullTickListShown() || (key != kPageUpKey && key != kPageDownKey && key != kEscapeKey))
        return false;
    m_fullTickList.OnKeyDown(key);
    return true;
}
