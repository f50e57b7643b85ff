// The chart page's tick lists: the compact list its quick-trade column shows and the full-page
// list it shows in place of its chart (chart mode 4), with the store notices they read on.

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
    // The quick-trade column places the compact list; until then it stays hidden.
    m_screen.AddChild(&m_tickList, nullptr, FALSE, CRect());
    m_screen.AddChild(&m_fullTickList, nullptr, FALSE, CRect());
    CDetailData& ticks = CData::GetInstance()->GetDetailData();
    ticks.RemoveWnd(GetSafeHwnd()); // registered once, whoever else of the page registers it
    ticks.AddWnd(GetSafeHwnd());
    ActivateTickLists();
}

void CKLineView::ActivateTickLists()
{
    m_tickList.SetActive(TRUE);
    if (m_bFullTickList)
        m_fullTickList.SetActive(TRUE);
}

void CKLineView::ShowTickListCode(int codeId)
{
    m_tickList.SetCode(codeId);
    m_fullTickList.SetCode(codeId);
}

void CKLineView::RouteTickListNotice(WPARAM kind, LPARAM id)
{
    switch (kind) {
    case DN_TICK:
    case DN_TICK_UPDATE:
    case DN_ALL:
        m_tickList.UpdateData(static_cast<int>(id), FALSE);
        m_fullTickList.UpdateData(static_cast<int>(id), FALSE);
        break;
    case DN_REQUEST_AGAIN:
        m_tickList.UpdateData(m_nCodeId, TRUE);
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
    if (show == m_bFullTickList)
        return;
    m_bFullTickList = show;
    if (show) {
        m_kline.SetActive(0);
        m_fullTickList.ResetFilter();
        m_fullTickList.SetActive(TRUE);
        m_screen.SetFocusChild(&m_fullTickList);
    } else {
        m_fullTickList.SetActive(FALSE);
        m_screen.ShowChild(&m_kline, TRUE);
        m_kline.SetActive(m_bActive);
    }
    LayoutChildren();
}

void CKLineView::LayoutFullTickList(int width, int height, int top)
{
    m_screen.ShowChild(&m_fullTickList, m_bFullTickList ? TRUE : FALSE);
    if (!m_bFullTickList)
        return;
    m_screen.ShowChild(&m_kline, FALSE);
    m_screen.ShowChild(&m_indicatorBar, FALSE);
    m_screen.MoveChild(&m_fullTickList, 0, top, width, height);
}

bool CKLineView::OnTickListKey(UINT key)
{
    if (!m_bFullTickList || (key != kPageUpKey && key != kPageDownKey && key != kEscapeKey))
        return false;
    m_fullTickList.OnKeyDown(key);
    return true;
}
