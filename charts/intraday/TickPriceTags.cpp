#include "charts/intraday/TickPriceTags.h"

#include <algorithm>

namespace pxr9::intraday {

namespace {

constexpr int kAxisGap = 3;      // a tag beside the axis keeps this far from its edge
constexpr int kQuoteAxisGap = 7; // an ask or bid tag inside the plot keeps this far from the axis
constexpr int kAboveLineGap = 1; // the beside-the-axis ask or bid tag above its line leaves this
constexpr int kBelowLineGap = 2; // a tag below its line starts this far under it

CRect Widened(CRect box)
{
    box.right += kTickTagWidening;
    return box;
}

} // namespace

int TickPriceTags::TagLeft(int width) const
{
    if (m_geometry.axisOnRight) {
        return m_geometry.outerTags ? m_geometry.GetAxisLeft() + kAxisGap : m_geometry.GetPlotLeft();
    }
    return m_geometry.outerTags ? m_geometry.GetPlotRight() - width : m_geometry.GetAxisRight() - width - kAxisGap;
}

int TickPriceTags::QuoteTagLeft(int width) const
{
    if (m_geometry.axisOnRight) {
        return m_geometry.outerTags ? m_geometry.GetPlotRight() - width - kAxisGap : m_geometry.GetPlotLeft();
    }
    return m_geometry.outerTags ? m_geometry.GetPlotRight() - width : m_geometry.GetAxisRight() - kQuoteAxisGap - width;
}

CRect TickPriceTags::KeptInside(CRect box, int pane) const
{
    const int top = m_geometry.GetPaneDrawTop(pane);
    const int bottom = m_geometry.GetPaneDrawBottom(pane);
    if (box.top < top) {
        box.OffsetRect(0, top - box.top);
    } else if (box.bottom > bottom) {
        box.OffsetRect(0, bottom - box.bottom);
    }
    return box;
}

CRect TickPriceTags::LastPrice(CSize extent, int y) const
{
    // Beside a right axis the tag is centred on the line; everywhere else it sits on it.
    const bool centred = m_geometry.axisOnRight && m_geometry.outerTags;
    const int top = centred ? y - extent.cy / 2 : y - extent.cy;
    const int left = TagLeft(extent.cx);
    return Widened(KeptInside(CRect(left, top, left + extent.cx, top + extent.cy), 0));
}

TickPriceTags::QuoteTags TickPriceTags::BidAsk(CSize buyExtent, int buyY, CSize sellExtent, int sellY, bool buyHigher,
                                               const CRect& lastPriceTag) const
{
    const int aboveGap = m_geometry.axisOnRight && m_geometry.outerTags ? kAboveLineGap : 0;
    const auto place = [&](CSize extent, int y, bool above) {
        const int left = QuoteTagLeft(extent.cx);
        const int top = above ? y - extent.cy - aboveGap : y + kBelowLineGap;
        CRect box = Widened(CRect(left, top, left + extent.cx, top + extent.cy));
        if (CRect common; common.IntersectRect(box, lastPriceTag)) {
            box.OffsetRect(0, above ? lastPriceTag.top - box.bottom : lastPriceTag.bottom - box.top);
        }
        return box;
    };
    return QuoteTags{place(buyExtent, buyY, buyHigher), place(sellExtent, sellY, !buyHigher)};
}

CRect TickPriceTags::CrossHairValue(CSize extent, int mouseY, int pane) const
{
    const int left = TagLeft(extent.cx);
    return Widened(KeptInside(CRect(left, mouseY - extent.cy, left + extent.cx, mouseY), pane));
}

bool CoveredByTag(const CRect& label, std::span<const CRect> tags)
{
    return std::any_of(tags.begin(), tags.end(), [&label](const CRect& tag) {
        CRect common;
        return common.IntersectRect(label, tag);
    });
}

} // namespace pxr9::intraday
