#pragma once
// The trade modes of the quick-trade panels (the trade settings' "TradeMode"): what a click and a
// double click on a price button do, and the texts that name each mode. Pure.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

inline constexpr int kTradeModeOrderWindow = 0; // a click opens the order window
inline constexpr int kTradeModeOneClick = 1;    // a click sends a market order
inline constexpr int kTradeModeDoubleClick = 2; // a double click sends a market order

enum class PriceButtonAction
{
    None,
    OpenOrderWindow,
    MarketOrder,
};

[[nodiscard]] PriceButtonAction ActionOfClick(int tradeMode);
[[nodiscard]] PriceButtonAction ActionOfDoubleClick(int tradeMode);
// The mode after the trade-mode button when the switch was confirmed: 0 -> 2 -> 1 -> 0.
[[nodiscard]] int NextTradeMode(int tradeMode);
// Whether leaving the mode needs no confirmation (turning one-click trading off).
[[nodiscard]] bool SwitchesOffAtOnce(int tradeMode);
// The caption of the mode's button: 13322 mode 0, 13326 mode 2, 13330 mode 1, none (0) else.
[[nodiscard]] UINT TradeModeCaptionText(int tradeMode);
// Whether the price buttons show the caption as their tip (the modes that send orders).
[[nodiscard]] bool TradeModeHasTip(int tradeMode);

} // namespace pxr9::intraday
