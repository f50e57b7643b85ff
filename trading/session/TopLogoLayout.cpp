#include "trading/session/TopLogoLayout.h"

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

} // namespace

TopLogoLayout TopLogoLayout::Compute(const CRect& client)
{
    TopLogoLayout layout;
    const int r = client.right;
    for (std::size_t i = 0; i < kButtonSpans.size(); ++i) {
        layout.buttons[i] = CRect(r - kButtonSpans[i].left, client.top, r - kButtonSpans[i].right, client.bottom);
    }
    layout.hoverArea = CRect(r - kHoverSpan.left, client.top, r - kHoverSpan.right, client.bottom);
    layout.banner = BannerRect(client);
    return layout;
}

CRect TopLogoLayout::BannerRect(const CRect& client)
{
    return CRect(client.right - kBannerSpan.left, 0, client.right - kBannerSpan.right, kBannerHeight);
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
