#include "charts/intraday/TradeWndExLayout.h"

#include <algorithm>

namespace pxr9::intraday {

namespace {

constexpr int kTableTop = 168;
constexpr int kTableRowHeight = 20;
// The label columns hold the longest label of every language (bold, 12 pixels), the value
// columns a price of seven digits.
constexpr std::array<std::pair<int, int>, 4> kTableColumns{{{5, 70}, {72, 150}, {150, 215}, {217, 290}}};
constexpr int kEndTimeRight = 290;

} // namespace

CRect TradeWndExLayout::TableCell(int row, int column)
{
    const auto& [left, right] = kTableColumns.at(static_cast<std::size_t>(column));
    const int top = kTableTop + row * kTableRowHeight;
    return {left, top, right, top + kTableRowHeight};
}

TradeWndExLayout LayOutTradeWndEx(int width, int height)
{
    const int w = width;
    TradeWndExLayout layout;
    layout.titleBand = CRect(0, 1, w, 40);
    const int priceWidth = (w - 25) / 2 - 25;
    const int priceRight = 10 + priceWidth;
    layout.lastPrice = CRect(10, 40, priceRight, 65);
    layout.changeArrow = CRect(priceRight + 2, 42, priceRight + 15, 62);
    layout.change = CRect(w / 2, 40, w / 2 + 60, 65);
    layout.changeRate = CRect(w / 2 + 65, 40, w / 2 + 115, 65);
    const int buttonWidth = (w - 15) / 2;
    layout.sellButton = CRect(5, 70, 5 + buttonWidth, 108);
    layout.buyButton = CRect(w - 5 - buttonWidth, 70, w - 5, 108);
    layout.orderBand = CRect(0, 112, w, 165);
    layout.tradeModeButton = CRect(6, 117, 72, 137);
    layout.lotsLabel = CRect(77, 117, 107, 137);
    layout.lotsEdit = CRect(110, 120, 160, 136);
    layout.lotsUp = CRect(160, 120, 172, 128);
    layout.lotsDown = CRect(160, 128, 172, 136);
    layout.rangeLabel = CRect(175, 117, 230, 137);
    layout.rangeEdit = CRect(233, 120, 283, 136);
    layout.rangeUp = CRect(283, 120, 295, 128);
    layout.rangeDown = CRect(283, 128, 295, 136);
    const int lotWidth = (w - 10) / 8 - 3;
    for (int i = 0; i < TradeWndExLayout::kLotButtons; ++i) {
        const int left = 5 + i * (lotWidth + 3);
        layout.lotButtons.at(static_cast<std::size_t>(i)) = CRect(left, 145, left + lotWidth, 159);
    }
    layout.upperSeparator = CRect(0, 165, w, 166);
    layout.lowerSeparator = CRect(0, height - 1, w, height);
    layout.tickList = CRect(0, 1, w, std::max(height, 1));
    // The end-time row lines up with the quote table above it: its label takes the table's label
    // column, which holds the longest label of every language.
    const auto& [labelLeft, labelRight] = kTableColumns[0];
    const int valueLeft = kTableColumns[1].first;
    layout.endTimeLabel = CRect(labelLeft, 228, labelRight, 248);
    layout.endTimeValue = CRect(valueLeft, 228, kEndTimeRight, 248);
    return layout;
}

} // namespace pxr9::intraday
