/*
 * Turns a list's pixel size into column positions, rows per block and blocks per page. The columns
 * come first, since the layout takes its pitch from them, and the row split works on the finished
 * layout.
 */
#include "charts/intraday/FullTickListGeometry.h"

namespace pxr9::intraday {

TickColumns TickColumns::For(int width, bool priceOnly)
{
    TickColumns columns;
    columns.volumeWidth = priceOnly ? 0 : 100;
    columns.blockWidth = columns.volumeWidth + 148;
    const int pitch = columns.Pitch();
    // Below one pitch the block count is 0 and would be a divisor, so the base widths stand.
    if (width < pitch)
        return columns;
    // At width 1000 and pitch 260, 3 blocks share the 220 pixels left, 73 each; rounding down
    // keeps the widened blocks inside the width.
    const int blocks = width / pitch;
    const int extra = width % pitch / blocks;
    // Each column takes its share of the extra pixels, the later ones reckoned on the widths the
    // earlier ones already reached.
    columns.timeWidth += columns.timeWidth * extra / (columns.timeWidth + columns.priceWidth + columns.volumeWidth);
    columns.priceWidth += columns.priceWidth * extra / (columns.timeWidth + columns.priceWidth + columns.volumeWidth);
    columns.volumeWidth += columns.volumeWidth * extra / (columns.timeWidth + columns.priceWidth + columns.volumeWidth);
    columns.timeX = 6;
    columns.priceX = columns.timeWidth + 6;
    columns.volumeX = columns.priceX + columns.priceWidth;
    columns.blockWidth = columns.volumeX + columns.volumeWidth;
    return columns;
}

TickPageLayout TickPageLayout::For(int width, int height, const TickColumns& columns)
{
    TickPageLayout layout;
    layout.pitch = columns.Pitch();
    layout.rowsPerBlock = height > 79 ? (height - kHeadHeight) / kRowHeight : 1;
    layout.blocks = width >= layout.pitch ? width / layout.pitch : 1;
    return layout;
}

TickRowRun TickPageLayout::RowsOfPart(int part, int parts) const
{
    TickRowRun run;
    run.first = rowsPerBlock * part / parts;
    // Part k ends where part k + 1 begins: 10 rows in 3 parts give [0, 3), [3, 6) and [6, 10).
    run.end = rowsPerBlock * (part + 1) / parts;
    run.top = kHeadHeight + run.first * kRowHeight;
    run.bottom = kHeadHeight + run.end * kRowHeight;
    return run;
}

} // namespace pxr9::intraday
