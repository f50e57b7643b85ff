#pragma once
// Where the parts of the top logo window go, from its client rectangle (right edge R, full height):
// close, maximise/restore, minimise, mini mode,
// switch, positions panel, the hover area and the
// banner (R-465, 0, R-255, 25). A switch text wider than the switch's 80 pixels widens it to the
// left, and the positions button, the hover area and the banner move left with it.

#include "platform/core/Geometry.h"

#include <array>

namespace pxr9::trading {

struct TopLogoLayout
{
    // Buttons in layout order.
    enum Button
    {
        kClose,
        kMaximize,
        kMinimize,
        kMiniMode,
        kSwitch,
        kPositions,
        kButtonCount,
    };

    static constexpr int kSwitchWidth = 80;

    // `switchWidth`: what the switch's text needs; never less than kSwitchWidth.
    static TopLogoLayout Compute(const CRect& client, int switchWidth = kSwitchWidth);
    // The banner rectangle alone (the banner keeps its picture size of 210 x 25).
    static CRect BannerRect(const CRect& client, int switchWidth = kSwitchWidth);

    // True inside one of the first five buttons (close to switch): the strip's drag area is
    // everything else.
    [[nodiscard]] bool InCaptionButtons(CPoint point) const;

    std::array<CRect, kButtonCount> buttons;
    CRect hoverArea;
    CRect banner;
};

} // namespace pxr9::trading
