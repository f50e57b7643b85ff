/*
 * Places tags greedily: SeparateTags takes the movable rectangles from the topmost down, and Step
 * walks each one past whatever Obstacle reports, once downward and once upward. The nearer result
 * that fits is kept and joins the obstacles for the tags after it. Covers is the one overlap test,
 * and MeetsAnyTag uses it too.
 */
#include "charts/drawing/PriceTagLayout.h"

#include <algorithm>
#include <numeric>

namespace pxr9::charts {
namespace {

bool Covers(const CRect& a, const CRect& b)
{
    // Strict comparisons: rectangles that only share an edge, such as rows 10 to 20 and 20 to 30,
    // do not cover each other.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect AtTop(const CRect& tag, int top)
{
    return {tag.left, top, tag.right, top + tag.Height()};
}

// The first placed tag the candidate covers; null when none.
const CRect* Obstacle(const CRect& candidate, const std::vector<CRect>& placed)
{
    const auto found =
        std::find_if(placed.begin(), placed.end(), [&](const CRect& other) { return Covers(candidate, other); });
    return found == placed.end() ? nullptr : &*found;
}

// The nearest free place when stepping past obstacles in one direction; `ok` false when it leaves
// [top, bottom).
CRect Step(CRect candidate, const std::vector<CRect>& placed, bool down, int top, int bottom, bool& ok)
{
    // A move clears its obstacle for good, since the tag keeps going in one direction, so
    // placed.size() moves are enough.
    for (std::size_t guard = 0; guard <= placed.size(); ++guard) {
        const CRect* other = Obstacle(candidate, placed);
        if (other == nullptr)
            break;
        // One pixel stays free: a tag 10 high at top 100 meeting an obstacle from 95 to 105 goes
        // to top 106 downward or 84 upward.
        candidate = AtTop(candidate, down ? other->bottom + 1 : other->top - 1 - candidate.Height());
    }
    ok = Obstacle(candidate, placed) == nullptr && candidate.top >= top && candidate.bottom <= bottom;
    return candidate;
}

} // namespace

void SeparateTags(std::span<const CRect> fixed, std::vector<CRect>& movable, int top, int bottom)
{
    std::vector<std::size_t> order(movable.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so tags with equal tops are placed in the order the caller gave them.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return movable[a].top < movable[b].top; });
    std::vector<CRect> placed(fixed.begin(), fixed.end());
    for (const std::size_t index : order) {
        const CRect wanted = movable[index];
        bool downOk = false;
        bool upOk = false;
        const CRect below = Step(wanted, placed, true, top, bottom, downOk);
        const CRect above = Step(wanted, placed, false, top, bottom, upOk);
        CRect chosen = below;
        // The smaller shift wins and a tie goes down: a shift of 6 down beats 16 up.
        if (upOk && (!downOk || wanted.top - above.top < below.top - wanted.top))
            chosen = above;
        else if (!downOk && !upOk)
            chosen = wanted; // no room either way: it stays at its row
        movable[index] = chosen;
        placed.push_back(chosen);
    }
}

bool MeetsAnyTag(const CRect& label, std::span<const CRect> tags)
{
    return std::any_of(tags.begin(), tags.end(), [&](const CRect& tag) { return Covers(label, tag); });
}

} // namespace pxr9::charts
