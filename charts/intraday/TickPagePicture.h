#pragma once
// What the full-page tick list last drew, place by place, so that a repaint of its ticks can move
// the cells whose tick only moved on (a new tick pushes every tick of the page one place on) and
// draw again just the cells whose look changed. Places run down each block, then on to the top of
// the next block. Pure logic.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

namespace pxr9::intraday {

// What one place shows: the fields of its tick that reach its texts, and its price's colour and
// change arrow. An empty place has id -1.
struct TickCellLook
{
    std::int32_t id = -1;
    std::int32_t time = 0;
    float price = 0;
    float volume = 0;
    std::uint32_t attribute = 0;
    COLORREF priceColour = 0;
    int direction = 0;

    bool operator==(const TickCellLook&) const = default;
};

// Places [first, first + count) take what places [first - shift, first - shift + count) showed.
struct PlaceMove
{
    int first = 0;
    int count = 0;
    int shift = 0;

    bool operator==(const PlaceMove&) const = default;
};

class TickPagePicture
{
public:
    // Nothing drawn is known: the next repaint draws the whole list.
    void Forget();
    // The looks of every place after a whole repaint.
    void Record(std::vector<TickCellLook> looks);
    [[nodiscard]] bool IsKnown() const { return m_known; }

    // How many places the drawn ticks moved to reach `looks`: positive toward later places (new
    // ticks came in front), negative toward earlier ones; 0 when no drawn tick is found at both
    // ends or the page size differs.
    [[nodiscard]] int ShiftTo(const std::vector<TickCellLook>& looks) const;
    // The moves of a shift on a page of `pageSize` places in blocks of `rowsPerBlock`: each stays
    // inside one block at its source and at its destination, and none reads a place an earlier move
    // wrote. None when the shift leaves nothing of the page.
    [[nodiscard]] static std::vector<PlaceMove> Moves(int pageSize, int rowsPerBlock, int shift);
    // After the moves of `shift`: the places whose look differs from what they show now (a place
    // no move filled always does); `looks` becomes what is drawn.
    std::vector<int> ChangedAfterMoves(std::vector<TickCellLook> looks, int shift);

private:
    std::vector<TickCellLook> m_drawn;
    bool m_known = false;
};

} // namespace pxr9::intraday
