#pragma once
// The sums of the positions panel's summary grids, by product and direction: the open positions
// (lots, average open price, floating amount) and today's results (lots, swap, commission and
// realised amount), each list ending with its totals line. Plain logic, no window layer.

#include "platform/core/CString.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::tradelists {

// One open position as the summary counts it.
struct PositionFigures
{
    std::string product; // the trade name
    CString name;        // as shown
    int direction = 1;   // 1 buy, 2 sell
    double lots = 0;
    double openPrice = 0;
    double amount = 0; // floating profit with swap and commission
    int digits = 2;
};

// One closing deal as the results summary counts it. The summary's lines carry no names: whoever
// shows them names the products as they are named then.
struct ResultFigures
{
    std::string product;
    int direction = 1;
    double lots = 0;
    double profit = 0;
    double swap = 0;
    double commission = 0;
};

struct SummaryLine
{
    bool totals = false;
    std::string product;
    CString name;      // positions only
    int direction = 0; // 0 on the totals line
    double lots = 0;
    double averagePrice = 0; // positions only
    int digits = 2;
    double swap = 0;       // results only
    double commission = 0; // results only
    double amount = 0;     // floating (positions) or realised (results)
};

// The figures of an open position that move while it stays open (quotes, fills).
struct PositionAmounts
{
    double lots = 0;
    double openPrice = 0;
    double amount = 0;
};

// A summary line's identity: the product and the direction (1 buy, 2 sell).
using SideKey = std::pair<std::string, int>;

// Lines of the open positions by product and direction, then the totals; empty without positions.
// The sides come as if each had been put under the title in turn, product by product in the order
// of their first positions, the buy side before the sell side: the newest on top.
[[nodiscard]] std::vector<SummaryLine> SummarisePositions(const std::vector<PositionFigures>& positions);

// The open positions sorted into their lines once (product, name, digits and direction), then
// summed again from their moving figures alone as often as those move: the lines are those
// SummarisePositions gives for the same positions with those figures, added up in the same order.
// Given the lines' order as last shown, the sides shown then keep their places and the new ones
// come above them, as SummarisePositions orders them.
class PositionSides final
{
public:
    explicit PositionSides(const std::vector<PositionFigures>& positions, const std::vector<SideKey>& shownBefore = {});
    // `amounts` holds the figures of the positions given to the constructor, in their order.
    [[nodiscard]] std::vector<SummaryLine> Lines(const std::vector<PositionAmounts>& amounts) const;
    // The sides from the top.
    [[nodiscard]] std::vector<SideKey> Order() const;

private:
    std::vector<SummaryLine> m_sides;  // from the top, without figures
    std::vector<std::size_t> m_sideOf; // position -> its line in m_sides
};

// Today's results, added deal by deal.
class ResultSummary final
{
public:
    void Add(const ResultFigures& deal);
    void Clear()
    {
        m_lines.clear();
        m_lineOf.clear();
    }
    // Lines by product and direction in the order of their first deals, then the totals; empty
    // without a deal.
    [[nodiscard]] std::vector<SummaryLine> Lines() const;

private:
    std::vector<SummaryLine> m_lines;
    std::map<SideKey, std::size_t> m_lineOf;
};

} // namespace pxr9::tradelists
