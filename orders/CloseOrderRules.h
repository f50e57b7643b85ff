#pragma once
// The arithmetic of closing a position at market, without windows: whether the lots typed may be
// sent (a number above zero, a whole number of lot steps, at least the product's minimum unless
// the whole position is closed, never more than the position holds), how the lots field steps,
// the allowed slippage and the price a close is sent at.

#include <cstdint>

struct PXR9_DATA_SYMBOL;

namespace pxr9::orders {

// The product's lot figures and the lots of the position being closed.
struct CloseLotRules
{
    double minLots = 0.05;
    double lotStep = 0.1;
    double positionLots = 0;
};

enum class CloseLotsCheck
{
    kOk,
    kNotPositive,   // NaN, infinite, zero or negative
    kOffStep,       // not a whole number of lot steps
    kBelowMinimum,  // a part below the product's minimum
    kAbovePosition, // more than the position holds
};

// True when lots are a whole number of steps (within a thousandth of a step) and at least 0.0001;
// a step of (almost) zero accepts only lots of (almost) zero steps.
[[nodiscard]] bool IsWholeLotStep(double lots, double step);
[[nodiscard]] CloseLotsCheck CheckCloseLots(const CloseLotRules& rules, double lots);

// The lots field one step up: capped at the position's lots.
[[nodiscard]] double StepCloseLotsUp(const CloseLotRules& rules, double lots);
// One step down: unchanged at the minimum; the minimum (or the position's lots when smaller) when
// less than a step above it; else one step less.
[[nodiscard]] double StepCloseLotsDown(const CloseLotRules& rules, double lots);

// The slippage of a close, in points: the largest the submit accepts, the slippage field's upper
// bound and where a fresh close starts. A product with symbol data has its own largest slippage
// for all three (1 when the broker gives 0); a product without gives 100, 500 and 100.
struct CloseSlippageLimits
{
    int submit = 100;
    int field = 500;
    int start = 100;
    bool fromProduct = false; // the product's own figure (the start overrides the slippage last typed)
};
[[nodiscard]] CloseSlippageLimits CloseSlippageLimitsOf(const PXR9_DATA_SYMBOL* symbol);

[[nodiscard]] bool IsCloseSlippageAllowed(double slippage, int limit);

// Close modes of [TradeSet] "CloseMode": 0 closes through the dialog, any other value at once.
[[nodiscard]] constexpr bool IsQuickCloseMode(int closeMode) noexcept
{
    return closeMode != 0;
}
// The slippage a close sends: the typed one, or 0 in a quick-close mode with the range switch off.
[[nodiscard]] std::uint16_t CloseSlippageToSend(int closeMode, bool rangeSwitchOn, int typed);
// The typed slippage is stored as the product's "Band" only when it is the user's own choice.
[[nodiscard]] bool MayStoreCloseBand(int closeMode, bool rangeSwitchOn);

// The price a position closes at: the bid for a buy position (direction 1), else the ask.
[[nodiscard]] double ClosePriceOf(std::uint8_t direction, double bid, double ask);
// A price or volume that may go out: finite and above zero.
[[nodiscard]] bool IsSendableAmount(double value);

} // namespace pxr9::orders
