#pragma once
// The arithmetic of the order dialog, without windows: a product's trading figures, the allowed
// windows of pending prices and of stop-loss/take-profit levels, the lots rule (minimum, step,
// maximum), conversions between distances in points and prices, and the texts of amounts. Prices
// are compared at the product's digits; a text that is not a finite number never passes a check.

#include "orders/StopLevelRules.h"
#include "platform/core/CString.h"

#include <optional>

struct TradeProduct;

namespace pxr9::orders {

// What the dialog needs of a product (defaults: an unknown product).
struct ProductFigures
{
    bool known = false;           // the product and its symbol record exist
    int digits = 2;               // price decimals
    double pipSize = 1.0;         // price of one point
    double pipFactor = 1.0;       // points per price unit
    int pipsRatio = 1;            // the override when not 0, else the base byte (at least 1)
    double minDistancePoints = 0; // the symbol's stop level (raw points)
    double maxDistancePoints = 0;
    double minLots = 0.01;
    double lotStep = 0.01;
    double maxLots = 0; // 0: unknown, no upper bound
    int maxSlippage = 1;
    int contractSize = 1;

    // The smallest and largest distance of a pending price or a level from its reference.
    [[nodiscard]] double NearDistance() const { return pipSize * minDistancePoints / pipsRatio; }
    // A product without a maximum distance puts no outer bound on a price.
    [[nodiscard]] double FarDistance() const { return OuterDistance(maxDistancePoints / pipsRatio, pipSize); }
};

// The figures of a product (its symbol record); unknown when the product or its record is missing.
[[nodiscard]] ProductFigures FiguresOf(const TradeProduct* product);

// An inclusive price window.
struct PriceWindow
{
    double low = 0;
    double high = 0;
};

// Pending kinds: 0 buy limit, 1 sell limit, 2 buy stop, 3 sell stop.
[[nodiscard]] bool IsBuyKind(int pendingKind);
// The gateway's order type of a pending kind (2 limit, 4 stop).
[[nodiscard]] int OrderTypeOfKind(int pendingKind);
// The kind of an order type and direction (type 2 or 4; any other type gives 1, sell limit).
[[nodiscard]] int KindOfOrder(int orderType, bool buy);

// Where a pending price of the kind may lie, and the price the dialog proposes.
[[nodiscard]] PriceWindow PendingWindow(int pendingKind, double ask, double bid, const ProductFigures& figures);
[[nodiscard]] double DefaultPendingPrice(int pendingKind, double ask, double bid, const ProductFigures& figures);

// Rules of a level check: the value must lie above (kAbove) or below (kBelow) its reference;
// kPendingPrice marks the check of a pending price (its message starts with a heading and its
// value is always a price).
inline constexpr int kAbove = 1;
inline constexpr int kBelow = 2;
inline constexpr int kPendingPrice = 4;

// The window of a level with the rule around the reference: [reference + near, reference + far]
// above, [reference - far, reference - near] below. A product without a maximum distance has
// none.
[[nodiscard]] PriceWindow LevelWindow(double reference, int rules, const ProductFigures& figures);
// The price a level entered in points stands for (above: reference + points x pip size).
[[nodiscard]] double LevelPrice(double value, double reference, int rules, bool byPoints,
                                const ProductFigures& figures);
// True when the value lies outside the window at the product's digits (bounds included), or is
// not a finite number. An unknown product accepts every number (the server decides).
[[nodiscard]] bool IsOutsideLevelWindow(double value, double reference, int rules, bool byPoints,
                                        const ProductFigures& figures);
// "(low - high)" with the product's digits.
[[nodiscard]] CString FormatWindow(const PriceWindow& window, int digits);

// The lots rule of a product.
enum class LotsVerdict
{
    kAllowed,
    kNotANumber,  // empty, unreadable, infinite or NaN
    kNotPositive, // zero or negative
    kOffStep,     // no multiple of the lot step
    kOutOfRange,  // below the minimum or above the maximum
};
[[nodiscard]] LotsVerdict CheckLots(double lots, const ProductFigures& figures);

// A number typed into an edit: none when the text is empty or no finite number ("nan", "inf",
// "1e999", "abc").
[[nodiscard]] std::optional<double> ReadNumber(const CString& text);
// True for a finite number above zero.
[[nodiscard]] bool IsPositiveNumber(double value);

// A level given as a distance in points turned into a price (0: no level for a distance within
// +-0.001).
[[nodiscard]] double StopPointsToPrice(bool stopLoss, bool buy, double reference, double points, double pipSize);
// The decimals of a distance in points: one per factor 10 of the pips ratio.
[[nodiscard]] int GetPointsDecimals(int pipsRatio);

// A figure of an answer at the decimals; "---" for one that is no number (a broken record's NaN
// or infinity).
[[nodiscard]] CString FigureText(double value, int decimals);
// An amount with two decimals, rounded in two stages ("%.3f" of a + 0.0000101, then "%.2f" of
// that plus 0.000501).
[[nodiscard]] CString FormatMoney(double amount);
// The fill window of a market order: "(reference - d - reference + d)" with d = deviation points.
[[nodiscard]] CString FormatDeviationRange(double reference, double deviationPoints, int digits);
// A lots value shown on a quick-lot button: "%.2f" without trailing zeros and point.
[[nodiscard]] CString FormatQuickLots(double lots);
// The lot limits beside the lots edit: "(%.2f-max)", the maximum as a quick-lot button shows it, so
// a fractional maximum keeps its decimals ("(0.01-0.5)") and a whole one shows none ("(0.01-100)").
[[nodiscard]] CString FormatLotLimits(double minLots, double maxLots);
// Currency names for the margin and amount texts (language 0 simplified, 1 traditional Chinese,
// other: the code).
[[nodiscard]] CString CurrencyName(const CString& code, int language);

} // namespace pxr9::orders
