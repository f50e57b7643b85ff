#pragma once
// The title bar's price-line menu: the ask, bid, trade, position, average-price and pending-order
// lines and the command that removes every price line, worded as the trading module's menu is:
// in simplified Chinese, traditional Chinese or English. UI thread.

#include "platform/core/WinTypes.h"

class CMenu;

namespace pxr9::widgets {

inline constexpr UINT kCmdAskLine = 40012;
inline constexpr UINT kCmdBidLine = 40013;
inline constexpr UINT kCmdPositionLine = 40014;
inline constexpr UINT kCmdAverageLine = 40015;
inline constexpr UINT kCmdPendingLine = 40016;
inline constexpr UINT kCmdRemovePriceLines = 40017;
inline constexpr UINT kCmdDealLine = 40023;

// Creates `menu` as a pop-up with every item, in the wording of `language` (0 simplified
// Chinese, 1 traditional Chinese, 2 English).
void BuildPriceLineMenu(CMenu& menu, int language);

} // namespace pxr9::widgets
