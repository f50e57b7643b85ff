#pragma once
// The arithmetic of the full-screen mode's floating toolbar, kept apart from the window so it can
// be checked on its own: where its items lie, which item a point hits, and how it slides in and
// out at the top edge of the screen (screen coordinates for the slide).

#include "platform/core/Geometry.h"

#include <array>

namespace pxr9::workspace {

inline constexpr int kFloatingToolbarWidth = 700;
inline constexpr int kFloatingToolbarHeight = 50;
// How much of the bar stays visible at the top edge while it rests slid up.
inline constexpr int kFloatingToolbarRestingStrip = 5;
inline constexpr int kFloatingToolbarItemCount = 10;

using FloatingToolbarItems = std::array<CRect, kFloatingToolbarItemCount>;

// The ten item rectangles of a bar `width` pixels wide with `textCount` text items in the first
// row (the rest are icons in the second row, laid out when there are at most nine text items).
[[nodiscard]] FloatingToolbarItems LayOutFloatingToolbar(int width, int textCount);

// The first item that holds the point, or -1.
[[nodiscard]] int HitFloatingToolbarItem(const FloatingToolbarItems& items, CPoint point);

// The area a double click on the logo leaves full-screen mode in: from x 5 across the logo
// bitmap's width, the logo bitmap's height centred in a client area `clientHeight` high.
[[nodiscard]] CRect FloatingToolbarLogoArea(CSize logoBitmap, int clientHeight);

// The first step of a slide (pixels per tick): down into view it is the integer part of
// sqrt(2 * d), d being how far the top lies above the screen's top; up out of view it is minus the
// integer part of sqrt(2 * (bottom - 5)). 0 when there is nowhere to go.
[[nodiscard]] int FirstSlideStep(bool down, const CRect& window);

struct SlideTick
{
    CRect window;      // where the bar goes on this tick
    int nextStep = 0;  // the step of the next tick
    bool done = false; // the bar is at rest: the timer stops
};

// One tick of the slide: the window moves by `step` and stops at its rest (top 0 going down,
// bottom 5 going up); the step shrinks toward 1 or -1 so the movement decelerates.
[[nodiscard]] SlideTick SlideOnce(const CRect& window, int step);

} // namespace pxr9::workspace
