/*
 * Decides which lots, slippage and price a close may use, as plain functions without state. Lots
 * are compared with a small tolerance because decimal steps such as 0.1 have no exact binary
 * value.
 */
#include "orders/CloseOrderRules.h"

#include "outside/qkconnect/SymbolRecords.h"

#include <algorithm>
#include <cmath>

namespace pxr9::orders {

namespace {
constexpr double kLotsTolerance = 0.001;
constexpr double kBuyDirection = 1;
} // namespace

bool IsWholeLotStep(double lots, double step)
{
    // Adding 0.501 and truncating rounds to the nearest step count. Lots 0.3 with step 0.1 give
    // about 3, which fits; 0.25 gives 2.5, rounds to 3 and is off by half a step.
    const double ratio = std::fabs(step) < 0.000001 ? 0 : lots / step;
    const int steps = static_cast<int>(ratio + 0.501);
    return ratio - kLotsTolerance < steps && steps < ratio + kLotsTolerance && lots >= 0.0001;
}

CloseLotsCheck CheckCloseLots(const CloseLotRules& rules, double lots)
{
    // This comes first because NaN would slip through the comparisons below.
    if (!IsSendableAmount(lots))
        return CloseLotsCheck::kNotPositive;
    if (lots > rules.positionLots + kLotsTolerance)
        return CloseLotsCheck::kAbovePosition;
    // Closing everything skips the step and minimum checks, so an odd remainder such as 0.07 lots
    // can still be closed.
    const bool wholePosition = std::fabs(lots - rules.positionLots) < kLotsTolerance;
    if (wholePosition)
        return CloseLotsCheck::kOk;
    if (!IsWholeLotStep(lots, rules.lotStep))
        return CloseLotsCheck::kOffStep;
    if (lots < rules.minLots - kLotsTolerance)
        return CloseLotsCheck::kBelowMinimum;
    return CloseLotsCheck::kOk;
}

double StepCloseLotsUp(const CloseLotRules& rules, double lots)
{
    // With 0.25 lots held and a step of 0.1, going up from 0.2 gives 0.25, not 0.3.
    if (rules.positionLots < rules.lotStep + lots)
        return rules.positionLots;
    return lots + rules.lotStep;
}

double StepCloseLotsDown(const CloseLotRules& rules, double lots)
{
    if (std::fabs(lots - rules.minLots) <= kLotsTolerance)
        return lots;
    // With a minimum of 0.05 and a step of 0.1, 0.12 would fall to 0.02, so it stops at 0.05.
    if (rules.minLots > lots - rules.lotStep + 0.0001)
        return std::min(rules.positionLots, rules.minLots);
    return lots - rules.lotStep;
}

CloseSlippageLimits CloseSlippageLimitsOf(const PXR9_DATA_SYMBOL* symbol)
{
    if (symbol == nullptr)
        return CloseSlippageLimits{};
    const int largest = symbol->range != 0 ? symbol->range : 1;
    return CloseSlippageLimits{largest, largest, largest, true};
}

bool IsCloseSlippageAllowed(double slippage, int limit)
{
    return std::isfinite(slippage) && slippage >= 0 && slippage <= limit + 0.0001;
}

std::uint16_t CloseSlippageToSend(int closeMode, bool rangeSwitchOn, int typed)
{
    if (IsQuickCloseMode(closeMode) && !rangeSwitchOn)
        return 0;
    return static_cast<std::uint16_t>(typed & 0xFFFF);
}

bool MayStoreCloseBand(int closeMode, bool rangeSwitchOn)
{
    return !IsQuickCloseMode(closeMode) || rangeSwitchOn;
}

double ClosePriceOf(std::uint8_t direction, double bid, double ask)
{
    return direction == kBuyDirection ? bid : ask;
}

bool IsSendableAmount(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace pxr9::orders
