#include "trading/session/TopLogoLayout.h"

#include <algorithm>

namespace pxr9::trading {
namespace {

// Left and right offsets from the right edge.
struct Span
{
    int left;
    int right;
};
constexpr std::array<Span, TopLogoLayout::kButtonCount> kButtonSpans{{
    {26, 1},    // close
    {51, 26},   // maximise/restore
    {76, 51},   // minimise
    {101, 76},  // mini mode
    {181, 101}, // switch
    {211, 185}, // positions panel
}};
constexpr Span kHoverSpan{261, 191};
constexpr Span kBannerSpan{465, 255};
constexpr int kBannerHeight = 25;

// How far a wide switch pushes the parts left of it.
int SwitchGrowth(int switchWidth)
{
    return std::max(0, switchWidth - TopLogoLayout::kSwitchWidth);
}

} // namespace

TopLogoLayout TopLogoLayout::Compute(const CRect& client, int switchWidth)
{
    TopLogoLayout layout;
    const int r = client.right;
    const int growth = SwitchGrowth(switchWidth);
    for (std::size_t i = 0; i < kButtonSpans.size(); ++i) {
        // The switch grows at its left edge; the parts left of it move by as much.
        const int leftShift = i >= kSwitch ? growth : 0;
        const int rightShift = i > kSwitch ? growth : 0;
        layout.buttons[i] = CRect(r - kButtonSpans[i].left - leftShift, client.top,
                                  r - kButtonSpans[i].right - rightShift, client.bottom);
    }
    layout.hoverArea = CRect(r - kHoverSpan.left - growth, client.top, r - kHoverSpan.right - growth, client.bottom);
    layout.banner = BannerRect(client, switchWidth);
    return layout;
}

CRect TopLogoLayout::BannerRect(const CRect& client, int switchWidth)
{
    const int growth = SwitchGrowth(switchWidth);
    return CRect(client.right - kBannerSpan.left - growth, 0, client.right - kBannerSpan.right - growth, kBannerHeight);
}

bool TopLogoLayout::InCaptionButtons(CPoint point) const
{
    for (int i = kClose; i <= kSwitch; ++i) {
        if (buttons[i].PtInRect(point)) {
            return true;
        }
    }
    return false;
}

} // namespace pxr9::trading
