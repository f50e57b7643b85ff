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
    std::vector<PositionAmounts> amounts;
    amounts.reserve(positions.size());
    for (const PositionFigures& position : positions)
        amounts.push_back({position.lots, position.openPrice, position.amount});
    return PositionSides(positions).Lines(amounts);
}

PositionSides::PositionSides(const std::vector<PositionFigures>& positions)
{
    std::map<std::pair<std::string, int>, std::size_t> sides; // product and direction -> line
    std::vector<std::size_t> arrival;                         // position -> side in order of arrival
    std::vector<SummaryLine> arrived;
    for (const PositionFigures& position : positions) {
        const int direction = position.direction == 1 ? 1 : 2;
        const auto [side, added] = sides.try_emplace({position.product, direction}, arrived.size());
        if (added) {
            SummaryLine line;
            line.product = position.product;
            line.direction = direction;
            arrived.push_back(std::move(line));
        }
        // The name and digits of a line are those of its last position.
        arrived[side->second].name = position.name;
        arrived[side->second].digits = position.digits;
        arrival.push_back(side->second);
    }
    std::vector<std::size_t> placeOf(arrived.size());
    for (const auto& [key, side] : sides) {
        placeOf[side] = m_sides.size();
        m_sides.push_back(std::move(arrived[side]));
    }
    for (const std::size_t side : arrival)
        m_sideOf.push_back(placeOf[side]);
}

std::vector<SummaryLine> PositionSides::Lines(const std::vector<PositionAmounts>& amounts) const
{
    std::vector<SummaryLine> lines = m_sides;
    std::vector<double> priceTimesLots(lines.size(), 0.0);
    for (std::size_t position = 0; position < amounts.size() && position < m_sideOf.size(); ++position) {
        SummaryLine& line = lines[m_sideOf[position]];
        line.lots += amounts[position].lots;
        line.amount += amounts[position].amount;
        priceTimesLots[m_sideOf[position]] += amounts[position].openPrice * amounts[position].lots;
    }
    for (std::size_t side = 0; side < lines.size(); ++side)
        lines[side].averagePrice = std::fabs(lines[side].lots) < kNoLots ? 0 : priceTimesLots[side] / lines[side].lots;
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
