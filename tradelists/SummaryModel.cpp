#include "tradelists/SummaryModel.h"

#include <cmath>

namespace pxr9::tradelists {
namespace {

constexpr double kNoLots = 0.000001;

SummaryLine TotalsOf(const std::vector<SummaryLine>& lines)
{
    SummaryLine totals;
    totals.totals = true;
    for (const SummaryLine& line : lines) {
        totals.lots += line.lots;
        totals.swap += line.swap;
        totals.commission += line.commission;
        totals.amount += line.amount;
    }
    return totals;
}

} // namespace

std::vector<SummaryLine> SummarisePositions(const std::vector<PositionFigures>& positions)
{
    std::map<std::pair<std::string, int>, SummaryLine> sides;
    std::map<std::pair<std::string, int>, double> priceTimesLots;
    for (const PositionFigures& position : positions) {
        const int direction = position.direction == 1 ? 1 : 2;
        SummaryLine& line = sides[{position.product, direction}];
        line.product = position.product;
        line.name = position.name;
        line.direction = direction;
        line.digits = position.digits;
        line.lots += position.lots;
        line.amount += position.amount;
        priceTimesLots[{position.product, direction}] += position.openPrice * position.lots;
    }
    std::vector<SummaryLine> lines;
    for (auto& [key, line] : sides) {
        line.averagePrice = std::fabs(line.lots) < kNoLots ? 0 : priceTimesLots[key] / line.lots;
        lines.push_back(line);
    }
    if (!lines.empty())
        lines.push_back(TotalsOf(lines));
    return lines;
}

void ResultSummary::Add(const ResultFigures& deal)
{
    const int direction = deal.direction == 1 ? 1 : 2;
    SummaryLine& line = m_lines[{deal.product, direction}];
    line.product = deal.product;
    line.name = deal.name;
    line.direction = direction;
    line.lots += deal.lots;
    line.swap += deal.swap;
    line.commission += deal.commission;
    // The realised amount sums what today's results list shows for each deal.
    line.amount += deal.profit + deal.swap + deal.commission;
}

std::vector<SummaryLine> ResultSummary::Lines() const
{
    std::vector<SummaryLine> lines;
    for (const auto& [key, line] : m_lines)
        lines.push_back(line);
    if (!lines.empty())
        lines.push_back(TotalsOf(lines));
    return lines;
}

} // namespace pxr9::tradelists
