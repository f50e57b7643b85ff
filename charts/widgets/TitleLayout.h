#pragma once
// Where the title bar's buttons go for a chart mode and a bar width. Plain arithmetic: the bar
// moves and shows its buttons by the result.
//
// From left to right: the five text buttons (product, period, line style, indicator, price lines;
// the line-style button only on the K-line chart), the mode's row of small buttons, the link
// button, and at the right edge the two collapse buttons. As the bar narrows, the overflow level
// rises: first the collapse buttons go (level 1), then the link button (level 3), then from level 4
// one row button per level from the end of the row; from level 1 on the overflow button follows
// the row and offers what was hidden.

#include "charts/drawing/ChartModes.h"
#include "platform/core/Geometry.h"

#include <span>
#include <vector>

namespace pxr9::widgets {

// The left edges of the five text buttons, in creation order, and their height. A period button
// wider than its usual width (its caption needs more room) moves the buttons after it right.
inline constexpr int kTextButtonEdges[5] = {3, 135, 198, 274, 337};
inline constexpr int kPeriodButtonWidth = 60;
inline constexpr int kLineStyleButtonWidth = 73;
inline constexpr int kTextButtonTop = 2;
inline constexpr int kTextButtonBottom = 22;

// A row button of the mode's row: its id and whether it is a wide period button (M15, M30, MO1).
struct TitleRowButton
{
    int id = 0;
    bool wide = false;
};

struct TitleLayout
{
    int level = 0;
    bool laidOut = false; // false for a mode without a row: nothing moves
    CRect periodButton;
    bool lineStyleShown = false;
    CRect lineStyleButton;
    CRect indicatorButton;
    CRect priceLineButton;
    std::vector<CRect> rowRects; // one per row button, in row order (empty where hidden)
    std::vector<bool> rowShown;  // one per row button
    bool linkShown = false;
    CRect linkButton;
    bool collapseShown = false;
    CRect leftCollapseButton;
    CRect rightCollapseButton;
    bool overflowShown = false;
    CRect overflowButton;
};

// The mode's row length plus three: the level at which the whole row would be hidden.
[[nodiscard]] int OverflowLimit(int chartMode);
// How far a bar `width` pixels wide is compressed in the mode (0 = everything shows), with a
// period button `periodWidth` pixels wide.
[[nodiscard]] int CalcOverflowLevel(int chartMode, int width, int periodWidth = kPeriodButtonWidth);
// How many of a row's first buttons show at a level.
[[nodiscard]] int ShownRowButtons(int rowCount, int level);
[[nodiscard]] TitleLayout LayoutTitleBar(int chartMode, int width, std::span<const TitleRowButton> row,
                                         int periodWidth = kPeriodButtonWidth);

} // namespace pxr9::widgets
