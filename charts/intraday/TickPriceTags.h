#pragma once
// TickPriceTags: where the tick chart's price tags lie, for each side of the value axis and with
// the tags beside the axis (outer) or inside the plot: the last-price tag, the ask and bid tags and
// the cross-hair's value label. Every box is as high as its text and 5 pixels wider than it.
//
// Pure arithmetic over the chart's geometry: the chart paints the boxes and leaves out the value
// axis labels a tag covers (CoveredByTag).

#include "charts/intraday/TickChartGeometry.h"
#include "platform/core/Geometry.h"

#include <span>

namespace pxr9::intraday {

inline constexpr int kTickTagWidening = 5; // a tag is this much wider than its text

class TickPriceTags
{
public:
    explicit TickPriceTags(const TickChartGeometry& geometry) : m_geometry(geometry) {}

    // The last-price tag of a text of `extent` for the price line at y, inside pane 0's plot.
    [[nodiscard]] CRect LastPrice(CSize extent, int y) const;

    // The ask (buy) and bid (sell) tags. The higher price's tag stands above its line and the
    // lower price's below it, so the two never cover each other; a tag that would cover the
    // last-price tag moves on along its side of the line until it clears it.
    struct QuoteTags
    {
        CRect buy;
        CRect sell;
    };
    [[nodiscard]] QuoteTags BidAsk(CSize buyExtent, int buyY, CSize sellExtent, int sellY, bool buyHigher,
                                   const CRect& lastPriceTag) const;

    // The cross-hair's value label of a text of `extent` at the mouse's y, inside the pane's plot.
    [[nodiscard]] CRect CrossHairValue(CSize extent, int mouseY, int pane) const;

private:
    // Where a tag of `width` starts across the chart (the last-price tag and the value label).
    [[nodiscard]] int TagLeft(int width) const;
    // Where an ask or bid tag of `width` starts across the chart.
    [[nodiscard]] int QuoteTagLeft(int width) const;
    [[nodiscard]] CRect KeptInside(CRect box, int pane) const;

    const TickChartGeometry& m_geometry;
};

// Whether a value-axis label's box meets one of the tags: such a label is left out.
[[nodiscard]] bool CoveredByTag(const CRect& label, std::span<const CRect> tags);

} // namespace pxr9::intraday
