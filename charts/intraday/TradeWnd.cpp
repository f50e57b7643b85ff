/*
 * Splits the column's height among five children and places them. StackRows works out the edges
 * from the panels' current heights, and both OnCreate and RecalcLayout use it, so the first
 * placement and later ones agree. A panel pointer that is null is skipped, and its content height
 * counts as 0.
 */
#include "charts/intraday/TradeWnd.h"

#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/MarketWnd.h"
#include "charts/intraday/PriceWnd.h"
#include "ui/VirtualScreen.h"

CTradeWnd::Rows CTradeWnd::StackRows() const
{
    const int levels = m_pPriceWnd != nullptr ? m_pPriceWnd->GetLevelCount() : 0;
    const int quoteHeight = m_pMarketWnd != nullptr ? m_pMarketWnd->GetHeight() : 0;
    Rows rows;
    rows.priceBottom = kLevelHeight * (levels + 1);
    rows.quoteTop = rows.priceBottom + 1;
    rows.quoteBottom = rows.quoteTop + quoteHeight;
    rows.tickTop = rows.quoteBottom + 1;
    // With 10 levels and a quote height of 100 the edges are 440, 441, 541 and 542. A column only
    // 500 high would end above 542, so the tick list gets zero height there.
    rows.tickBottom = m_nHeight >= rows.tickTop ? m_nHeight : rows.tickTop;
    return rows;
}

void CTradeWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    // StackRows reads m_nHeight, so the size has to be stored before this call.
    const Rows rows = StackRows();
    const auto add = [&](CVirtualWnd* child, int top, int bottom) {
        if (child != nullptr) {
            pScreen->AddChild(child, this, TRUE, CRect(0, top, width, bottom));
        }
    };
    add(m_pPriceWnd, 0, rows.priceBottom);
    add(&m_upperSeparator, rows.priceBottom, rows.quoteTop);
    add(m_pMarketWnd, rows.quoteTop, rows.quoteBottom);
    add(&m_lowerSeparator, rows.quoteBottom, rows.tickTop);
    add(m_pTickList, rows.tickTop, rows.tickBottom);
}

void CTradeWnd::OnSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    RecalcLayout();
}

void CTradeWnd::RecalcLayout()
{
    // A size that arrives before OnCreate is only remembered; there is no screen to move children
    // on yet.
    if (m_pScreen == nullptr) {
        return;
    }
    const Rows rows = StackRows();
    const auto move = [&](CVirtualWnd* child, int top, int bottom) {
        if (child != nullptr) {
            m_pScreen->MoveChild(child, 0, top, m_nWidth, bottom);
        }
    };
    move(m_pPriceWnd, 0, rows.priceBottom);
    move(&m_upperSeparator, rows.priceBottom, rows.quoteTop);
    move(m_pMarketWnd, rows.quoteTop, rows.quoteBottom);
    move(&m_lowerSeparator, rows.quoteBottom, rows.tickTop);
    move(m_pTickList, rows.tickTop, rows.tickBottom);
}
