/*
 * Answers questions about a trade mode number by plain lookup and keeps no state between calls.
 * The caller passes in the stored mode each time and acts on the answer. Numbers outside 0 to 2
 * are tolerated: clicks do nothing, there is no caption or tip, and the next mode is the order
 * window.
 */
#include "charts/intraday/TradeModes.h"

namespace pxr9::intraday {

namespace {

constexpr UINT kOrderWindowText = 13322;
constexpr UINT kDoubleClickText = 13326;
constexpr UINT kOneClickText = 13330;

} // namespace

PriceButtonAction ActionOfClick(int tradeMode)
{
    switch (tradeMode) {
    case kTradeModeOrderWindow:
        return PriceButtonAction::OpenOrderWindow;
    case kTradeModeOneClick:
        return PriceButtonAction::MarketOrder;
    default:
        break;
    }
    // Double-click mode ends here too, so the first click of a double click sends nothing.
    return PriceButtonAction::None;
}

PriceButtonAction ActionOfDoubleClick(int tradeMode)
{
    return tradeMode == kTradeModeDoubleClick ? PriceButtonAction::MarketOrder : PriceButtonAction::None;
}

int NextTradeMode(int tradeMode)
{
    switch (tradeMode) {
    case kTradeModeOrderWindow:
        return kTradeModeDoubleClick;
    case kTradeModeDoubleClick:
        return kTradeModeOneClick;
    default:
        break;
    }
    return kTradeModeOrderWindow;
}

bool SwitchesOffAtOnce(int tradeMode)
{
    return tradeMode == kTradeModeOneClick;
}

UINT TradeModeCaptionText(int tradeMode)
{
    switch (tradeMode) {
    case kTradeModeOrderWindow:
        return kOrderWindowText;
    case kTradeModeOneClick:
        return kOneClickText;
    case kTradeModeDoubleClick:
        return kDoubleClickText;
    default:
        break;
    }
    return 0;
}

bool TradeModeHasTip(int tradeMode)
{
    return tradeMode == kTradeModeOneClick || tradeMode == kTradeModeDoubleClick;
}

} // namespace pxr9::intraday
