#pragma once
// The chart pages' side of the trading session's trade-line reports: every open chart page is
// listed here, and a position or order change reaches the trade lines of each page (the page's
// overlay ignores codes it does not show); a full reload reaches all of them. The program hands
// Instance() to the trading session as its trade-line peer and sets the actions the lines' drops
// go to. UI thread only.

#include "charts/kline/TradeLineOverlay.h"
#include "trading/TradeLines.h"

#include <vector>

class CKLineView;

namespace pxr9::kline {

class ChartTradeLines final : public pxr9::trading::ITradeLines
{
public:
    static ChartTradeLines& Instance();

    void AddPage(CKLineView& page);
    void RemovePage(CKLineView& page);

    // Where the pages' dropped lines go (null: nowhere). Pages opened later take it too.
    void SetActions(ITradeLineActions* actions);
    [[nodiscard]] ITradeLineActions* Actions() const { return m_actions; }

    // ITradeLines: `show` is the event (0 removed, 1 added, 2 changed).
    void UpdateTradeLines(int codeId, std::uint32_t id, int kind, int show) override;
    void ReloadAllTradeLines() override;

private:
    std::vector<CKLineView*> m_pages;
    ITradeLineActions* m_actions = nullptr;
};

} // namespace pxr9::kline
