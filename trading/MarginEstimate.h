#pragma once
// The margin an order would add, as the order dialog shows it before sending: the symbol's initial
// margin per lot, or, for groups with level margins, the tiered margin of the product's total lots
// on the order's side minus that of the lots already open, weighted by the rows' conversion rates
// when the group's currency is not USD. Side: non-zero buy, 0 sell. UI thread.

class CTradeData;

namespace pxr9::trading {

class MarginEstimate final
{
public:
    explicit MarginEstimate(const CTradeData& store) : m_store(store) {}

    [[nodiscard]] double CalcMargin(int codeId, int side, double lots) const;
    [[nodiscard]] double SumPositionLots(int codeId, int side) const;
    [[nodiscard]] double SumRateWeightedLots(int codeId, int side) const;

private:
    const CTradeData& m_store;
};

} // namespace pxr9::trading
