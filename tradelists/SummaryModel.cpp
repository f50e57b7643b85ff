/*
 * Groups open positions and closing deals by product and direction and adds up their figures.
 * PositionSides does the grouping once in its constructor and keeps, for each position, the index
 * of its line; Lines then sums fresh amounts through those indices without comparing products
 * again. ResultSummary instead adds each deal to a stored line as it comes. Both work out the
 * totals on a copy at the time of asking, so a totals line is never summed into later figures.
 */
#include "tradelists/SummaryModel.h"

#include <algorithm>
#include <cmath>

namespace pxr9::tradelists {
namespace {

// A lots sum smaller than this counts as zero, and the average price is then 0 instead of a
// division by nearly nothing.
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

// Lines are collected by arrival, put in screen order, and the positions' indices translated to
// match. With nothing shown before, EURUSD buy, GBPUSD sell, EURUSD sell arrive as sides 0, 1, 2;
// inserting each at the front gives the order 1, 2, 0, so m_sideOf becomes 2, 0, 1.
PositionSides::PositionSides(const std::vector<PositionFigures>& positions, const std::vector<SideKey>& shownBefore)
{
    std::map<SideKey, std::size_t> sides; // product and direction -> line in order of arrival
    std::vector<std::string> products;    // in the order of their first positions
    std::vector<std::size_t> arrival;     // position -> side in order of arrival
    std::vector<SummaryLine> arrived;
    for (const PositionFigures& position : positions) {
        const int direction = position.direction == 1 ? 1 : 2;
        // The size passed in is the index the new line is about to get; for a known side
        // try_emplace leaves the stored index as it is.
        const auto [side, added] = sides.try_emplace({position.product, direction}, arrived.size());
        if (added) {
            if (std::find(products.begin(), products.end(), position.product) == products.end())
                products.push_back(position.product);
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
    // Each new side goes under the title in turn (product by product, buy before sell), so the
    // last one put there is on top; below them the sides shown before, in their places.
    std::vector<std::size_t> order;
    for (const std::string& product : products) {
        for (const int direction : {1, 2}) {
            const SideKey key{product, direction};
            const auto side = sides.find(key);
            if (side != sides.end() && std::find(shownBefore.begin(), shownBefore.end(), key) == shownBefore.end())
                order.insert(order.begin(), side->second);
        }
    }
    for (const SideKey& key : shownBefore)
        if (const auto side = sides.find(key); side != sides.end())
            order.push_back(side->second);
    std::vector<std::size_t> placeOf(arrived.size());
    // Each line is moved out here, so a side may stand in `order` only once. The keys in
    // shownBefore must therefore be distinct, as those from Order() are.
    for (const std::size_t side : order) {
        placeOf[side] = m_sides.size();
        m_sides.push_back(std::move(arrived[side]));
    }
    for (const std::size_t side : arrival)
        m_sideOf.push_back(placeOf[side]);
}

std::vector<SideKey> PositionSides::Order() const
{
    std::vector<SideKey> order;
    order.reserve(m_sides.size());
    for (const SummaryLine& side : m_sides)
        order.emplace_back(side.product, side.direction);
    return order;
}

std::vector<SummaryLine> PositionSides::Lines(const std::vector<PositionAmounts>& amounts) const
{
    // Starting from a copy without figures keeps repeated calls from adding up. The average is
    // weighted by lots: 1 lot at 1.10 and 3 lots at 1.20 give 4.70 / 4 = 1.175.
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
    // Lines are only appended until Clear, so a stored index stays right while the vector grows; a
    // pointer to the line would not.
    const auto [place, added] = m_lineOf.try_emplace({deal.product, direction}, m_lines.size());
    if (added)
        m_lines.emplace_back();
    SummaryLine& line = m_lines[place->second];
    line.product = deal.product;
    line.direction = direction;
    line.lots += deal.lots;
    line.swap += deal.swap;
    line.commission += deal.commission;
    // The realised amount sums what today's results list shows for each deal.
    line.amount += deal.profit + deal.swap + deal.commission;
}

std::vector<SummaryLine> ResultSummary::Lines() const
{
    std::vector<SummaryLine> lines = m_lines;
    if (!lines.empty())
        lines.push_back(TotalsOf(lines));
    return lines;
}

} // namespace pxr9::tradelists
