#pragma once
// The colours of the quote, price and quick-trade panels by their colour number, with the built-in
// dark and light values the panels are drawn in (the colour manager's theme picks the half). The
// shared colour table numbers its entries for other windows, so the panels keep their own; the
// rise and fall colours come from the colour manager.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

inline constexpr int kPanelBackground = 86;
inline constexpr int kPanelTitle = 87;
inline constexpr int kPanelCaption = 88;
inline constexpr int kOrderBand = 90;
inline constexpr int kNeutralValue = 108;
inline constexpr int kTradeTitle = 162;
inline constexpr int kTradeLabel = 163;
inline constexpr int kTradeNeutral = 165;
inline constexpr int kTradeLine = 170;
inline constexpr int kRiseColour = 176;
inline constexpr int kFallColour = 177;
inline constexpr int kFlatColour = 178;

// The colour of the current theme; black for a number the panels do not use.
[[nodiscard]] COLORREF PanelColour(int number);

// Configuration colour `slot` of the user's scheme (35 rising, 36 unchanged and 37 falling
// prices, 6 volumes and numbers). A colour the scheme leaves unset (0 or the store's fill
// pattern) takes the panels' own: the rise and fall colours of the user's colour mode, the
// unchanged colour of the theme.
[[nodiscard]] COLORREF ConfigColour(int slot);

} // namespace pxr9::intraday
