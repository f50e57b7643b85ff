/*
 * Estimates the margin that a new order adds to what the account holds on the same side of a
 * product. Groups without tiered margin pay a flat amount per lot; with levelmargin 1 the result
 * is the tiered margin of old and new lots together, less that of the old lots alone.
 */
#include "trading/MarginEstimate.h"

#include "marketdata/CodeKey.h"
#include "trading/MarginLevelTable.h"
#include "trading/TradeData.h"
#include "marketdata/ProfitMath.h"

namespace pxr9::trading {

namespace {

constexpr double kNoLots = 0.001;

std::uint8_t DirectionOf(int side)
{
    return side != 0 ? 1 : 2;
}

} // namespace

double MarginEstimate::SumPositionLots(int codeId, int side) const
{
    const std::uint8_t direction = DirectionOf(side);
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        // Any row of the product will do: it leads to the product, whose own row list is summed
        // once, and the return prevents counting it again for its other rows.
        if (!row->product || row->product->codeId != codeId)
            continue;
        double lots = 0;
        for (const TradePositionRow* entry : row->product->positionRows)
            if (entry->row.dir == direction)
                lots += entry->row.lots;
        return lots;
    }
    return 0;
}

double MarginEstimate::SumRateWeightedLots(int codeId, int side) const
{
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    if (!product || !product->symbol)
        return 0;
    const std::uint8_t direction = DirectionOf(side);
    double weighted = 0;
    // Each position counts at its own conversion rate, so dividing by the lots gives their average
    // rate.
    for (const TradePositionRow* entry : product->positionRows)
        if (entry->row.dir == direction)
            weighted += entry->ConversionRate() * entry->row.lots;
    return weighted;
}

double MarginEstimate::CalcMargin(int codeId, int side, double lots) const
{
    if (lots < kNoLots)
        return 0;
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    const double rate = ConvertUsdToAccountCurrency(1.0);
    if (m_store.GetGroup().levelmargin != 1) {
        if (!product || !product->symbol)
            return 0;
        return static_cast<double>(product->symbol->margininit) * lots * rate;
    }
    const std::uint32_t symbolId = product && product->symbol ? product->symbol->id : 0;
    const double existing = SumPositionLots(codeId, side);
    const double total = existing + lots;
    std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels;
    m_store.MarginLevels().GetLevels(symbolId, levels);
    const double marginTotal = CalcTieredMargin(total, levels);
    const double marginExisting = existing > kNoLots ? CalcTieredMargin(existing, levels) : 0;
    // Weights stay 1 for USD accounts. Otherwise, 2 lots held at rate 7.0 plus 1 new lot at 7.3
    // give weightExisting 14 / 2 = 7.0 and weightTotal (7.3 + 14) / 3 = 7.1.
    double weightExisting = 1.0;
    double weightTotal = 1.0;
    if (CString(m_store.GetGroup().currency.Get()) != L"USD") {
        const double weighted = SumRateWeightedLots(codeId, side);
        if (existing > kNoLots)
            weightExisting = weighted / existing;
        if (total > kNoLots)
            weightTotal = (rate * lots + weighted) / total;
    }
    // With those weights and tiered margins of 300 and 200, this is 2130 - 1400 = 730.
    return weightTotal * marginTotal - weightExisting * marginExisting;
}

} // namespace pxr9::trading
