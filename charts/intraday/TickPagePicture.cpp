#include "charts/intraday/TickPagePicture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pxr9::intraday {

namespace {

int PlaceOf(const std::vector<TickCellLook>& looks, std::int32_t id)
{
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
    if (const int place = PlaceOf(m_drawn, looks.front().id); place >= 0)
        return -place;
    return 0;
}

std::vector<PlaceMove> TickPagePicture::Moves(int pageSize, int rowsPerBlock, int shift)
{
    std::vector<PlaceMove> moves;
    if (shift == 0 || std::abs(shift) >= pageSize || rowsPerBlock <= 0)
        return moves;
    const auto blockStart = [rowsPerBlock](int place) { return place - place % rowsPerBlock; };
    const auto blockEnd = [rowsPerBlock](int place) { return (place / rowsPerBlock + 1) * rowsPerBlock; };
    if (shift > 0) {
        // Toward later places: the latest first, so each reads places not yet written.
        for (int end = pageSize; end > shift;) {
            const int last = end - 1;
            const int first = std::max({shift, blockStart(last), blockStart(last - shift) + shift});
            moves.push_back({first, end - first, shift});
            end = first;
        }
    } else {
        const int back = -shift;
        for (int first = 0; first < pageSize - back;) {
            const int end = std::min({pageSize - back, blockEnd(first), blockEnd(first + back) - back});
            moves.push_back({first, end - first, shift});
            first = end;
        }
    }
    return moves;
}

std::vector<int> TickPagePicture::ChangedAfterMoves(std::vector<TickCellLook> looks, int shift)
{
    std::vector<int> changed;
    const int size = static_cast<int>(looks.size());
    const bool comparable = m_known && m_drawn.size() == looks.size();
    for (int place = 0; place < size; ++place) {
        const int from = place - shift;
        const bool filled = comparable && from >= 0 && from < size && (shift == 0 || std::abs(shift) < size);
        if (!filled || !(m_drawn[static_cast<std::size_t>(from)] == looks[static_cast<std::size_t>(place)]))
            changed.push_back(place);
    }
    Record(std::move(looks));
    return changed;
}

} // namespace pxr9::intraday
