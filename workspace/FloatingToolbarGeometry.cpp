/*
 * Computes the toolbar's layout, hit areas and slide as pure functions that keep no state. The
 * caller stores the item rectangles for hit testing, and feeds each tick's window and nextStep
 * into the following SlideOnce until done is set.
 */
#include "workspace/FloatingToolbarGeometry.h"

#include <algorithm>
#include <cmath>

namespace pxr9::workspace {
namespace {

constexpr int kTextLeft = 90;
constexpr int kTextRowTop = 5;
constexpr int kTextRowBottom = 25;
constexpr int kTextGap = 8;
constexpr int kIconPitch = 32;
constexpr int kIconWidth = 24;
constexpr int kIconRowTop = 26;
constexpr int kIconRowBottom = 48;
constexpr int kMaxTextItemsWithIcons = 9;
constexpr int kLogoLeft = 5;

int IntegerRoot(int value)
{
    return value > 0 ? static_cast<int>(std::sqrt(static_cast<double>(value))) : 0;
}

} // namespace

FloatingToolbarItems LayOutFloatingToolbar(int width, int textCount)
{
    FloatingToolbarItems items{};
    textCount = std::clamp(textCount, 0, kFloatingToolbarItemCount);
    if (textCount > 0) {
        // A 700-pixel bar with five texts has a pitch of 609 / 5 = 121, so the first item spans 90
        // to 203 and the second starts at 211.
        const int pitch = (width - (kTextLeft + 1)) / textCount;
        for (int i = 0; i < textCount; ++i) {
            const int left = kTextLeft + i * pitch;
            items[static_cast<std::size_t>(i)] = CRect(left, kTextRowTop, left + pitch - kTextGap, kTextRowBottom);
        }
    }
    if (textCount <= kMaxTextItemsWithIcons) {
        for (int j = 0; textCount + j < kFloatingToolbarItemCount; ++j) {
            const int left = kTextLeft + kIconPitch * j;
            items[static_cast<std::size_t>(textCount + j)] =
                CRect(left, kIconRowTop, left + kIconWidth, kIconRowBottom);
        }
    }
    return items;
}

int HitFloatingToolbarItem(const FloatingToolbarItems& items, CPoint point)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

CRect FloatingToolbarLogoArea(CSize logoBitmap, int clientHeight)
{
    const int top = (clientHeight - logoBitmap.cy) / 2;
    return CRect(kLogoLeft, top, kLogoLeft + logoBitmap.cx, top + logoBitmap.cy);
}

// Steps that shrink by one cover about step * step / 2 pixels, hence the root. From a top of -45
// the first step is 9, and 9 + 8 + ... + 1 is exactly 45.
int FirstSlideStep(bool down, const CRect& window)
{
    if (down)
        return IntegerRoot(2 * std::max(-window.top, 0));
    return -IntegerRoot(2 * std::max(window.bottom - kFloatingToolbarRestingStrip, 0));
}

SlideTick SlideOnce(const CRect& window, int step)
{
    SlideTick tick{window, step, step == 0};
    if (step > 0) {
        tick.window.OffsetRect(0, step);
        // An overshoot is pulled back to the exact rest, which the equality test for done relies
        // on.
        if (tick.window.top > 0)
            tick.window.OffsetRect(0, -tick.window.top);
        tick.done = tick.window.top == 0;
        // The step never shrinks to 0, so pixels lost to rounding are still covered: 11 pixels
        // take 4, 3, 2, 1 and 1.
        tick.nextStep = tick.done ? step : std::max(step - 1, 1);
    } else if (step < 0) {
        tick.window.OffsetRect(0, step);
        const int restingTop = kFloatingToolbarRestingStrip - window.Height();
        if (tick.window.top < restingTop)
            tick.window.OffsetRect(0, restingTop - tick.window.top);
        tick.done = tick.window.bottom == kFloatingToolbarRestingStrip;
        tick.nextStep = tick.done ? step : std::min(step + 1, -1);
    }
    return tick;
}

} // namespace pxr9::workspace
