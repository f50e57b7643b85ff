/*
 * Passes the page's symbol, activation, theme and store notifications on to the three panels, and
 * places the stacking window that arranges them. Create must come first for anything to appear: it
 * lends the panels to the column window and keeps the screen pointer, which the other methods test
 * before they use it.
 */
#include "charts/intraday/ChartTradeColumn.h"

#include "foundation/ConfigNotices.h"
#include "marketdata/DataNotifyKinds.h"
#include "ui/VirtualScreen.h"

namespace pxr9::intraday {

namespace {

// Kinds with no DN_ name of their own in the quote stores' list.
constexpr WPARAM kQuoteKind4 = 4;

} // namespace

void ChartTradeColumn::Create(CVirtualScreen& screen)
{
    m_pScreen = &screen;
    m_column.m_pPriceWnd = &m_price;
    m_column.m_pMarketWnd = &m_market;
    m_column.m_pTickList = &m_ticks;
    screen.AddChild(&m_column, nullptr, FALSE, CRect(0, 0, kWidth, 0));
    Activate();
}

void ChartTradeColumn::SetCode(int codeId)
{
    m_price.SetCode(codeId);
    m_market.SetCode(codeId);
    m_ticks.SetCode(codeId);
    // Stacked again only after all three panels hold the new code, so the layout is worked out
    // from their new state.
    m_column.RecalcLayout();
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, &m_column);
    }
}

void ChartTradeColumn::Activate()
{
    m_price.SetActive(TRUE);
    m_market.SetActive(TRUE);
    m_ticks.SetActive(TRUE);
}

void ChartTradeColumn::OnDataNotify(WPARAM kind, LPARAM id, int pageCode)
{
    // For store notices the id is the code that changed, and it goes to the panels as it came,
    // without a comparison with the page's code.
    const int code = static_cast<int>(id);
    switch (kind) {
    case DN_MARKET:
    case kQuoteKind4:
        m_price.UpdateData(code, FALSE);
        m_market.UpdateData(code, FALSE);
        break;
    case DN_ALL:
        m_price.UpdateData(code, FALSE);
        m_market.UpdateData(code, FALSE);
        m_ticks.UpdateData(code, FALSE);
        break;
    case DN_TICK:
    case DN_TICK_UPDATE:
        m_ticks.UpdateData(code, FALSE);
        break;
    case DN_BUYSELL:
        m_price.UpdateData(code, FALSE);
        break;
    // A repeated request concerns the page's own symbol, so pageCode replaces the id here, and
    // TRUE asks for a new request instead of a plain update.
    case DN_REQUEST_AGAIN:
        m_price.UpdateData(pageCode, TRUE);
        m_market.UpdateData(pageCode, TRUE);
        m_ticks.UpdateData(pageCode, TRUE);
        break;
    case DN_CONFIG_16:
        m_price.RedrawAll();
        m_market.Redraw();
        break;
    case DN_LANGUAGE_CHANGED:
        m_price.UpdateButtons();
        m_price.RedrawAll();
        m_market.Redraw();
        break;
    default:
        break;
    }
}

void ChartTradeColumn::UpdateSkin()
{
    m_price.UpdateSkin();
    m_market.Redraw();
    // The tick list takes the theme's colours when it paints: without a new tick it would keep the
    // old theme's until the next one.
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, &m_ticks);
    }
}

void ChartTradeColumn::Place(const CRect& rect, bool shown)
{
    // Recorded before the screen test, so IsShown reports the last wish even when Create has not
    // run.
    m_bShown = shown;
    if (m_pScreen == nullptr) {
        return;
    }
    m_pScreen->ShowChild(&m_column, shown ? TRUE : FALSE);
    if (shown) {
        m_pScreen->MoveChild(&m_column, rect.left, rect.top, rect.right, rect.bottom);
    }
}

} // namespace pxr9::intraday
