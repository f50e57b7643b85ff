#pragma once
// CTradeWnd: the chart page's quick-trade column. It stacks, top to bottom, the page's price
// panel (40 pixels per price level plus a 40-pixel title row), a one-pixel separator, the quote
// panel at its own height, a second separator and the page's tick list, which takes the rest (never
// a negative height). It paints nothing itself; the chart page owns the three panels and shows or
// hides the whole column. UI thread.

#include "ui/VirtualBorderWnd.h"
#include "ui/VirtualWnd.h"

class CFenBiWnd;
class CMarketWnd;
class CPriceWnd;

class CTradeWnd final : public CVirtualWnd
{
public:
    static constexpr int kLevelHeight = 40;

    CTradeWnd() = default;
    CTradeWnd(const CTradeWnd&) = delete;
    CTradeWnd& operator=(const CTradeWnd&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    BOOL DrawsOnLayer(int layerId) const override { return FALSE; }
    BOOL CanFocus() override { return FALSE; }

    // The panels read again for their heights (after the page gave them a new symbol).
    void RecalcLayout();

    // Set by the owner before the column is added to the screen.
    CPriceWnd* m_pPriceWnd = nullptr;
    CMarketWnd* m_pMarketWnd = nullptr;
    CFenBiWnd* m_pTickList = nullptr;

private:
    struct Rows
    {
        int priceBottom = 0;
        int quoteTop = 0;
        int quoteBottom = 0;
        int tickTop = 0;
        int tickBottom = 0;
    };
    [[nodiscard]] Rows StackRows() const;

    CVirtualBorderWnd m_upperSeparator;
    CVirtualBorderWnd m_lowerSeparator;
    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
