#pragma once
// The texts and rules the positions panel's lists share: the language texts of directions, order
// types, validities and deal reasons, the money and price forms, whether a level is set and whether
// a price stands close to the market. Plain logic, no window layer.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <string_view>

namespace pxr9::tradelists {

// The warning colour of a level within 20 points of the market.
inline constexpr COLORREF kNearLevelColour = RGB(221, 128, 10);
// The frame a clickable price or level cell shows under the mouse.
inline constexpr COLORREF kHoverFrameColour = RGB(255, 0, 0);
// What a figure that is not known reads.
inline constexpr const wchar_t* kUnknownFigure = L"---";
// A level or price whose magnitude is below this counts as none.
inline constexpr double kNoLevel = 0.001;

// Language text of a direction: buy (1) or sell (anything else).
[[nodiscard]] int DirectionTextId(int direction);
// Language text of a pending order's type: limit (2), stop (4); 0 (no text) for any other type.
[[nodiscard]] int OrderTypeTextId(int type);
// Language text of an order's validity (`Type` 1: good till cancelled).
[[nodiscard]] int ValidityTextId(int validity);
// Language text of a deal's reason; 0 (no text) for a reason without one.
[[nodiscard]] int DealReasonTextId(int reason);
// Opening deals (reasons 1, 2 and 4) open or add to a position; the others close.
[[nodiscard]] bool IsOpeningDeal(int reason);
// The deals that close a position and go to today's results (reasons 8, 16, 32, 64, 128, 160).
[[nodiscard]] bool IsResultDeal(int reason);

[[nodiscard]] bool IsLevelSet(double level);
// Lots, "%.2f".
[[nodiscard]] CString FormatLots(double lots);
// A money amount rounded half up to cents, "%.2f"; "---" for a value that is not a number.
[[nodiscard]] CString FormatMoney(double value);
// Rounded to cents with the list's bias: 100 v + 0.501 (- 0.501 below 0), truncated, / 100.
[[nodiscard]] double RoundCentsBiased(double value);
// RoundCentsBiased, "%.2f"; "---" for a value that is not a number.
[[nodiscard]] CString FormatCentsBiased(double value);
// A price with the product's digits; "---" for a value that is not a number.
[[nodiscard]] CString FormatListPrice(double price, int digits);
// A pending order's stop-loss or take-profit cell: empty when neither the price nor the point
// distance is set; the distance (at least 1) when the order uses points; else the price.
[[nodiscard]] CString OrderLevelText(double price, int points, bool usesPoints, int digits);
// True when `level` lies within 20 points of `reference`: points per price unit are
// 10^digits / pipsRatio (integer division). False without digits or a pips ratio.
[[nodiscard]] bool IsNearMarket(double reference, double level, int digits, int pipsRatio);
// The status flag of a pending order's price cell: 0 for a buy limit or a sell stop (their price
// lies below the side they wait for), 1 otherwise.
[[nodiscard]] int PriceCellStatus(int type, int direction);
// The text with every figure made the widest one, 8: what a column keeps room for.
[[nodiscard]] CString WidestFigures(std::wstring_view text);
// True when `text` takes more room than `kept` (a text of widest figures) at its widest: it is
// longer, or as long with more figures (a figure is wider than a sign or a point).
[[nodiscard]] bool NeedsMoreRoom(std::wstring_view text, const CString& kept);
// "%s(%d)" of a tab caption and its row count; the bare caption for no rows.
[[nodiscard]] CString TabCaption(const CString& caption, int rows);

} // namespace pxr9::tradelists
