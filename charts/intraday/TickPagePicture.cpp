/*
 * Works out which cells of a page must be painted again by comparing the looks last drawn with the
 * new ones. ShiftTo finds how far the ticks moved, MoveInBlocks turns that into rows that can be
 * copied inside a block, and ChangedAfterMove lists the places still to paint. ShiftTo has to run
 * before ChangedAfterMove, which replaces the drawn looks it compares against.
 */
#include "charts/intraday/TickPagePicture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pxr9::intraday {

namespace {

int PlaceOf(const std::vector<TickCellLook>& looks, std::int32_t id)
{
    // Empty places share the id -1, so searching for it would match unrelated places.
    if (id < 0)
        return -1;
    const auto found =
        std::find_if(looks.begin(), looks.end(), [id](const TickCellLook& look) { return look.id == id; });
    return found == looks.end() ? -1 : static_cast<int>(found - looks.begin());
}

} // namespace

void TickPagePicture::Forget()
{
    m_known = false;
    m_drawn.clear();
}

void TickPagePicture::Record(std::vector<TickCellLook> looks)
{
    m_drawn = std::move(looks);
    m_known = true;
}

int TickPagePicture::ShiftTo(const std::vector<TickCellLook>& looks) const
{
    if (!m_known || m_drawn.empty() || looks.size() != m_drawn.size())
        return 0;
    if (const int place = PlaceOf(looks, m_drawn.front().id); place >= 0)
        return place;
    // Drawn ids 5, 6, 7 and new ids 6, 7, 8: 5 is gone, but 6 lies at drawn place 1, so the shift
    // is -1.
    if (const int place = PlaceOf(m_drawn, looks.front().id); place >= 0)
        return -place;
    return 0;
}

std::optional<RowMove> TickPagePicture::MoveInBlocks(int rowsPerBlock, int shift)
{
    const int kept = rowsPerBlock - std::abs(shift);
    if (kept <= 0)
        return std::nullopt;
    // With 10 rows, shift 3 fills rows 3 to 9 from rows 0 to 6, and shift -3 fills rows 0 to 6
    // from rows 3 to 9.
    return RowMove{std::max(shift, 0), kept, shift};
}

std::vector<int> TickPagePicture::ChangedAfterMove(std::vector<TickCellLook> looks, const std::optional<RowMove>& move,
                                                   int rowsPerBlock)
{
    std::vector<int> changed;
    const int size = static_cast<int>(looks.size());
    const bool comparable = m_known && m_drawn.size() == looks.size() && move && rowsPerBlock > 0;
    for (int place = 0; place < size; ++place) {
        const int row = rowsPerBlock > 0 ? place % rowsPerBlock : 0;
        const bool filled = comparable && row >= move->first && row < move->first + move->count;
        // The row test above keeps place - shift inside the same block. With 10 rows and shift 3,
        // place 13 is compared with drawn place 10, while place 12 is row 2 and is painted again.
        if (!filled ||
            !(m_drawn[static_cast<std::size_t>(place - move->shift)] == looks[static_cast<std::size_t>(place)]))
            changed.push_back(place);
    }
    Record(std::move(looks));
    return changed;
}

} // namespace pxr9::intraday
