#pragma once
// The full-page tick list's geometry: the columns of one block (time, price, volume) stretched
// over the width, the blocks side by side and the rows of a block, and where a tick of the page
// goes. Pure arithmetic.

namespace pxr9::intraday {

struct TickColumns
{
    int timeX = 6;
    int priceX = 77;
    int volumeX = 148;
    int timeWidth = 71;
    int priceWidth = 71;
    int volumeWidth = 100;
    int blockWidth = 248; // B: the block without its 12-pixel gap

    // Columns of a list `width` pixels wide; symbols without volume have no volume column.
    [[nodiscard]] static TickColumns For(int width, bool priceOnly);
    [[nodiscard]] int Pitch() const { return blockWidth + kBlockGap; }
    bool operator==(const TickColumns&) const = default;

    static constexpr int kBlockGap = 12;
};

// A run of rows [first, end) of every block, and the pixel rows [top, bottom) they fill.
struct TickRowRun
{
    int first = 0;
    int end = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const TickRowRun&) const = default;
};

struct TickPageLayout
{
    static constexpr int kHeadHeight = 60; // the title row (40) and the caption row (20)
    static constexpr int kTitleHeight = 40;
    static constexpr int kRowHeight = 20;

    int rowsPerBlock = 1;
    int blocks = 1;
    int pitch = 260;

    [[nodiscard]] static TickPageLayout For(int width, int height, const TickColumns& columns);
    [[nodiscard]] int PageSize() const { return rowsPerBlock * blocks; }
    // The top-left corner of the cell of place k (0 = the first place: top of the first block).
    [[nodiscard]] int CellX(int place) const { return place / rowsPerBlock * pitch; }
    [[nodiscard]] int CellY(int place) const { return kHeadHeight + place % rowsPerBlock * kRowHeight; }
    // Part k of `parts` (at most rowsPerBlock) that share out the rows as evenly as whole rows
    // allow: the same rows of every block, the parts one below the other, each pixel row of the
    // rows of ticks in exactly one part.
    [[nodiscard]] TickRowRun RowsOfPart(int part, int parts) const;
};

} // namespace pxr9::intraday
