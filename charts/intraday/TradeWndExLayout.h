#pragma once
// Where the tick-by-tick view's quick-trade panel puts its parts, from its size. Pure; every
// rectangle is relative to the panel. A panel too narrow for its parts gets empty or inverted
// rectangles, never a failure.

#include "platform/core/WinTypes.h"
#include "platform/gui/GdiTypes.h"

#include <array>

namespace pxr9::intraday {

struct TradeWndExLayout
{
    static constexpr int kLotButtons = 8;

    CRect titleBand;
    CRect lastPrice;
    CRect changeArrow;
    CRect change;
    CRect changeRate;
    CRect sellButton;
    CRect buyButton;
    CRect orderBand;
    CRect tradeModeButton;
    CRect lotsLabel;
    CRect lotsEdit;
    CRect lotsUp;
    CRect lotsDown;
    CRect rangeLabel;
    CRect rangeEdit;
    CRect rangeUp;
    CRect rangeDown;
    std::array<CRect, kLotButtons> lotButtons;
    CRect upperSeparator;
    CRect lowerSeparator;
    CRect tickList;
    CRect endTimeLabel;
    CRect endTimeValue;

    // The quote table: rows 0..2, columns 0 label, 1 value, 2 label, 3 value.
    [[nodiscard]] static CRect TableCell(int row, int column);
};

[[nodiscard]] TradeWndExLayout LayOutTradeWndEx(int width, int height);

} // namespace pxr9::intraday
