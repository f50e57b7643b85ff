#pragma once
// The chart page's quick-trade column as the page holds it: the price panel, the quote panel, the
// compact tick list and the stacking panel (CTradeWnd) that puts them one under the other. The page creates it once
// on its screen, gives it every symbol change, its activation and the stores' notifications, and
// places it at the right of its charts while its information-bar switch is on and it is wide
// enough. UI thread.

#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/MarketWnd.h"
#include "charts/intraday/PriceWnd.h"
#include "charts/intraday/TradeWnd.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/GdiTypes.h"

class CVirtualScreen;

namespace pxr9::intraday {

class ChartTradeColumn final
{
public:
    static constexpr int kWidth = 240;
    // The page keeps at least this width for its charts beside the column.
    static constexpr int kMinChartWidth = 400;

    // Adds the column (hidden) to the screen and lets its panels read.
    void Create(CVirtualScreen& screen);
    // The page's new symbol: the panels show it and the column is stacked again.
    void SetCode(int codeId);
    // Lets the panels and the tick list read and has them read again (the page's creation, its
    // coming to the front and every re-request). The page never stops them.
    void Activate();
    // A WM_DATA_NOTIFY of the quote and tick stores; `pageCode` is the page's code.
    void OnDataNotify(WPARAM kind, LPARAM id, int pageCode);
    // The theme changed.
    void UpdateSkin();
    // Whether a page of that width shows the column when its switch is on.
    [[nodiscard]] static bool FitsBeside(int pageWidth) { return pageWidth >= kWidth + kMinChartWidth; }
    // Shows the column in the rectangle, or hides it.
    void Place(const CRect& rect, bool shown);
    [[nodiscard]] bool IsShown() const { return m_bShown; }

    [[nodiscard]] CPriceWnd& PriceWnd() { return m_price; }
    [[nodiscard]] CMarketWnd& MarketWnd() { return m_market; }
    [[nodiscard]] CFenBiWnd& TickList() { return m_ticks; }
    [[nodiscard]] CTradeWnd& TradeWnd() { return m_column; }

private:
    CVirtualScreen* m_pScreen = nullptr;
    CPriceWnd m_price;
    CMarketWnd m_market;
    CFenBiWnd m_ticks;
    CTradeWnd m_column; // after the panels: it only borrows them
    bool m_bShown = false;
};

} // namespace pxr9::intraday
