#pragma once
// What the full-page tick list last drew, place by place, so that a repaint of its ticks can move
// the cells whose tick only moved on (a new tick pushes every tick of the page one place on) and
// draw again just the cells whose look changed. Places run down each block, then on to the top of
// the next block. Pure logic.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <optional>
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

// In every block at once, rows [first, first + count) take what rows [first - shift,
// first - shift + count) of the same block showed.
struct RowMove
{
    int first = 0;
    int count = 0;
    int shift = 0;

    bool operator==(const RowMove&) const = default;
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
    // The rows a shift of the page's ticks by `shift` places moves inside the blocks of
    // `rowsPerBlock` rows: every block's rows move alike, so one copy across the blocks' width
    // moves them all. The places a shift carries on to another block are not moved: they are drawn
    // again. None when no place keeps its block; a shift of 0 keeps every row.
    [[nodiscard]] static std::optional<RowMove> MoveInBlocks(int rowsPerBlock, int shift);
    // After `move` on a page of blocks of `rowsPerBlock` rows: the places whose look differs from
    // what they show now (a place the move did not fill always does); `looks` becomes what is
    // drawn.
    std::vector<int> ChangedAfterMove(std::vector<TickCellLook> looks, const std::optional<RowMove>& move,
                                      int rowsPerBlock);

private:
    std::vector<TickCellLook> m_drawn;
    bool m_known = false;
};

} // namespace pxr9::intraday
