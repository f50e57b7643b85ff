/*
 * Turns a product's symbol record into plain figures and does the order dialog's price and lots
 * arithmetic on them. FiguresOf supplies the ProductFigures that the pending window, the level
 * window and the lots check work from; without a record they keep their defaults and known stays
 * false. A level typed in points becomes a price through LevelPrice before it is held against
 * LevelWindow. The remaining functions read typed numbers and format figures for display.
 */
#include "orders/OrderPriceChecks.h"

#include "foundation/DecimalCompare.h"
#include "marketdata/PriceText.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeProduct.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace pxr9::orders {

namespace {

constexpr double kNoLevel = 0.001;

} // namespace

ProductFigures FiguresOf(const TradeProduct* product)
{
    ProductFigures figures;
    if (product == nullptr || !product->symbol)
        return figures;
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    figures.known = true;
    figures.digits = symbol.digits;
    // The ratio is a divisor in pipFactor and in both distance functions, so a base ratio of 0 is
    // raised to 1. With 5 digits and ratio 10, pipFactor is 100000 / 10 = 10000.
    figures.pipsRatio = symbol.largepipsratio != 0 ? static_cast<int>(symbol.largepipsratio)
                                                   : std::max(1, static_cast<int>(symbol.pipsratio));
    figures.pipSize = pxr9::trading::SymbolQueries::GetPipSize(product);
    figures.pipFactor = std::pow(10.0, figures.digits) / figures.pipsRatio;
    // Both limits stay in raw points; NearDistance divides by pipsRatio, so 50 raw points at ratio
    // 10 and pip size 0.0001 become 0.0005.
    figures.minDistancePoints = symbol.stoplevel;
    figures.maxDistancePoints = symbol.maxstoplevel;
    figures.minLots = symbol.minvolume;
    figures.lotStep = symbol.volumestep;
    figures.maxLots = symbol.maxvolume;
    figures.maxSlippage = symbol.range != 0 ? symbol.range : 1;
    figures.contractSize = symbol.contractsize != 0 ? static_cast<int>(symbol.contractsize) : 1;
    return figures;
}

bool IsBuyKind(int pendingKind)
{
    return pendingKind == 0 || pendingKind == 2;
}

int OrderTypeOfKind(int pendingKind)
{
    return pendingKind >= 2 ? 4 : 2;
}

// Reverses OrderTypeOfKind and IsBuyKind for kinds 0 to 3: kind 3 gives type 4 and a sell, which
// lead back to 3.
int KindOfOrder(int orderType, bool buy)
{
    if (orderType == 2)
        return buy ? 0 : 1;
    if (orderType == 4)
        return buy ? 2 : 3;
    return 1;
}

PriceWindow PendingWindow(int pendingKind, double ask, double bid, const ProductFigures& figures)
{
    // An unknown product has both distances 0, so its window shrinks to the ask or bid itself; a
    // kind outside 0 to 3 gives {0, 0}.
    const double nearDistance = figures.known ? figures.NearDistance() : 0.0;
    const double farDistance = figures.known ? figures.FarDistance() : 0.0;
    switch (pendingKind) {
    case 0:
        return {ask - farDistance, ask - nearDistance};
    case 1:
        return {bid + nearDistance, bid + farDistance};
    case 2:
        return {ask + nearDistance, ask + farDistance};
    case 3:
        return {bid - farDistance, bid - nearDistance};
    default:
        return {};
    }
}

double DefaultPendingPrice(int pendingKind, double ask, double bid, const ProductFigures& figures)
{
    const PriceWindow window = PendingWindow(pendingKind, ask, bid, figures);
    // The price nearest the market.
    return pendingKind == 0 || pendingKind == 3 ? window.high : window.low;
}

PriceWindow LevelWindow(double reference, int rules, const ProductFigures& figures)
{
    const double nearDistance = figures.NearDistance();
    const double farDistance = figures.FarDistance();
    // kBelow is not tested: rules without kAbove take the window below the reference.
    if ((rules & kAbove) != 0)
        return {reference + nearDistance, reference + farDistance};
    return {reference - farDistance, reference - nearDistance};
}

double LevelPrice(double value, double reference, int rules, bool byPoints, const ProductFigures& figures)
{
    if (!byPoints || (rules & kPendingPrice) != 0)
        return value;
    return (rules & kAbove) != 0 ? reference + value * figures.pipSize : reference - value * figures.pipSize;
}

bool IsOutsideLevelWindow(double value, double reference, int rules, bool byPoints, const ProductFigures& figures)
{
    // This comes before the known test, so NaN and infinity are refused for an unknown product
    // too.
    if (!std::isfinite(value) || !std::isfinite(reference))
        return true;
    if (!figures.known)
        return false;
    const double price = LevelPrice(value, reference, rules, byPoints, figures);
    const PriceWindow window = LevelWindow(reference, rules, figures);
    return !InRangeDecimal(figures.digits, price, window.high, window.low);
}

CString FormatWindow(const PriceWindow& window, int digits)
{
    CString text;
    text.Format(L"(%.*f - %.*f)", digits, window.low, digits, window.high);
    return text;
}

LotsVerdict CheckLots(double lots, const ProductFigures& figures)
{
    // NaN makes every comparison below false, so without this test it would end as kAllowed.
    if (!std::isfinite(lots))
        return LotsVerdict::kNotANumber;
    if (lots < 0.0001)
        return LotsVerdict::kNotPositive;
    // The maximum passes before the step test, so a maximum of 0.55 is accepted even with a step
    // of 0.1.
    if (figures.maxLots > 0 && std::fabs(lots - figures.maxLots) < 0.001)
        return LotsVerdict::kAllowed;
    if (std::fabs(figures.lotStep) > 0.000001) {
        const double steps = lots / figures.lotStep;
        // The quotient is compared with the nearest whole number because the division is inexact:
        // 0.29 / 0.01 may come out just below 29 and still passes, while 0.015 / 0.01 = 1.5 gives
        // 2, is 0.5 off and fails.
        const double whole = std::floor(steps + 0.501);
        if (std::fabs(whole - steps) >= 0.001)
            return LotsVerdict::kOffStep;
    }
    if (lots < figures.minLots - 0.00001 || (figures.maxLots > 0 && lots > figures.maxLots + 0.00001))
        return LotsVerdict::kOutOfRange;
    return LotsVerdict::kAllowed;
}

std::optional<double> ReadNumber(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const double value = std::wcstod(trimmed.GetString(), &end);
    // Rejects a text with no number at its start, one with leftover characters such as "1.5x", and
    // an overflow, which wcstod returns as infinity.
    if (end == trimmed.GetString() || *end != L'\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsPositiveNumber(double value)
{
    return std::isfinite(value) && value > 0.0;
}

double StopPointsToPrice(bool stopLoss, bool buy, double reference, double points, double pipSize)
{
    if (!std::isfinite(points) || std::fabs(points) < kNoLevel)
        return 0.0;
    // A buy's stop-loss and a sell's take-profit lie below the reference.
    const bool below = stopLoss == buy;
    return below ? reference - points * pipSize : reference + points * pipSize;
}

int GetPointsDecimals(int pipsRatio)
{
    int decimals = 0;
    for (int ratio = pipsRatio; ratio >= 10; ratio /= 10)
        ++decimals;
    return decimals;
}

CString FigureText(double value, int decimals)
{
    if (!std::isfinite(value))
        return L"---";
    CString text;
    text.Format(L"%.*f", decimals, value);
    return text;
}

CString FormatMoney(double amount)
{
    CString first;
    // The small addends push halves upward despite binary error: 1.0045 becomes "1.005", then
    // 1.005501, shown as "1.01". A negative -1.005 becomes -1.004499 and shows "-1.00".
    first.Format(L"%.3f", amount + 0.0000101);
    CString shown;
    shown.Format(L"%.2f", std::wcstod(first.GetString(), nullptr) + 0.000501);
    return shown;
}

CString FormatDeviationRange(double reference, double deviationPoints, int digits)
{
    const double distance = deviationPoints * std::pow(10.0, -digits);
    return L"(" + ::FormatPrice(digits, reference - distance) + L" - " + ::FormatPrice(digits, reference + distance) +
           L")";
}

CString FormatQuickLots(double lots)
{
    CString text;
    text.Format(L"%.2f", lots);
    // Zeros go first and stop at the point, so "100.00" becomes "100." and then "100", with the
    // whole part's zeros kept.
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    return text;
}

CString FormatLotLimits(double minLots, double maxLots)
{
    CString text;
    text.Format(L"(%.2f-%s)", minLots, FormatQuickLots(maxLots).GetString());
    return text;
}

CString CurrencyName(const CString& code, int language)
{
    static const struct
    {
        const wchar_t* code;
        const wchar_t* simplified;
        const wchar_t* traditional;
    } kNames[] = {
        {L"CNY", L"人民币", L"人民幣"},
        {L"USD", L"美元", L"美元"},
        {L"HKD", L"港币", L"港幣"},
    };
    if (language != 0 && language != 1)
        return code;
    for (const auto& name : kNames) {
        if (code == name.code)
            return language == 0 ? name.simplified : name.traditional;
    }
    return code;
}

} // namespace pxr9::orders
