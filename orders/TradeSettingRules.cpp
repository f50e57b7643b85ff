/*
 * Compares a trade settings choice with what is stored, parses the lots text, and writes the
 * resulting starting lots straight into the trade store's products.
 */
#include "orders/TradeSettingRules.h"

#include "trading/TradeData.h"

#include <cmath>
#include <cwchar>

namespace pxr9::orders {

bool NeedsRiskStatement(const TradeSettings& stored, int tradeMode, bool quickClose)
{
    // Re-confirming a stored mode 1 asks nothing, while changing from 1 to 2 asks again.
    const bool fastTradeMode = (tradeMode == 1 || tradeMode == 2) && tradeMode != stored.tradeMode;
    return fastTradeMode || (quickClose && stored.closeMode != 1);
}

std::optional<double> ParseFixedLots(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const double lots = std::wcstod(trimmed.GetString(), &end);
    // Parsing stops at the first unusable character, so "0.5x" is refused; "inf" parses but is not
    // finite.
    if (end == nullptr || *end != L'\0' || !std::isfinite(lots) || !(lots > 0))
        return std::nullopt;
    return lots;
}

void ApplyDefaultLots(CTradeData& store)
{
    const TradeSettings& settings = store.m_tradeSettings;
    for (const auto& [source, product] : store.Products().GetBySource()) {
        if (product)
            product->quickTradeLots = settings.constVolumeOn ? settings.constVolume : product->defaultLots;
    }
}

} // namespace pxr9::orders
