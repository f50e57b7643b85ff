#pragma once
// Where the grid's scrolled cells have room: the client area outside the fixed rows and columns,
// less the room of the window's own scroll bars, against the size the cells need. Both scroll-bar
// resets of the grid (unpaged and paged) start from this. Pure arithmetic, no window.

#include "platform/core/Geometry.h"

namespace pxr9::ui {

// Bits of the grid's bar state.
inline constexpr int kHorzBarShown = 0x1;
inline constexpr int kVertBarShown = 0x2;

struct ScrollAreaInput
{
    CSize client;        // the client area as it is now
    int barState = 0;    // kHorzBarShown | kVertBarShown: bars that now take room from it
    int fixedWidth = 0;  // fixed columns
    int fixedHeight = 0; // fixed rows
    int totalWidth = 0;  // all columns
    int totalHeight = 0; // all rows
    bool usesWindowHorzBar = false;
    // Paged mode: the width gives way to a vertical bar whenever rows need scrolling, whether or
    // not the window's horizontal bar is used.
    bool alwaysMakeRoomForVertBar = false;
    int vertBarWidth = 16;  // SM_CXVSCROLL
    int horzBarHeight = 16; // SM_CYHSCROLL
    int borderWidth = 1;    // SM_CXBORDER
    int borderHeight = 1;   // SM_CYBORDER
};

struct ScrollArea
{
    bool empty = true; // nothing is left for scrolled cells
    CRect usable;      // the room of the scrolled cells, in client coordinates
    int neededWidth = 0;
    int neededHeight = 0;

    [[nodiscard]] bool NeedsVertScroll() const { return usable.Height() < neededHeight; }
    [[nodiscard]] bool NeedsHorzScroll() const { return usable.Width() < neededWidth; }
};

[[nodiscard]] ScrollArea MeasureScrollArea(const ScrollAreaInput& input);

// The horizontal range told to an owner that keeps the grid's horizontal scroll bar itself:
// the overhang of the columns plus 180 pixels of slack, never negative.
[[nodiscard]] int OwnerHorzScrollRange(int horzMaximum, int fixedWidth, int usableRight);

} // namespace pxr9::ui
