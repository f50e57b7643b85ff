// Where the tick chart's price tags go in each of the four placements (value axis on the right or
// the left, tags beside the axis or inside the plot), how they keep inside the price pane and off
// each other, and which value-axis labels a tag leaves out.

#include "charts/intraday/TickPriceTags.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::intraday {
namespace {

constexpr CSize kText(40, 12);

// A 600 x 400 chart with the price pane shown. The fields are set before RecalcLayout, which works
// out the axis and pane edges from them.
TickChartGeometry PricePane(bool axisOnRight, bool outerTags)
{
    TickChartGeometry g;
    g.width = 600;
    g.height = 400;
    g.axisOnRight = axisOnRight;
    g.outerTags = outerTags;
    g.panes[0].shown = 1;
    g.RecalcLayout();
    return g;
}

struct Placement
{
    const char* name;
    bool axisOnRight;
    bool outerTags;
};
constexpr Placement kPlacements[] = {
    {"axis right, beside it", true, true},
    {"axis right, inside the plot", true, false},
    {"axis left, beside it", false, true},
    {"axis left, inside the plot", false, false},
};

TEST(TickPriceTags, TheLastPriceTagAndTheValueLabelStandWhereTheirPlacementPutsThem)
{
    struct Case
    {
        Placement placement;
        int left;    // as the geometry gives it: axis 535..600 on the right, 0..65 on the left
        int lastTop; // of the last price's tag for the line at y = 200
    };
    // Beside the right axis the tag starts at 535 + 3 = 538 and is centred on its line, 194 to
    // 206. In the other placements it stands on the line, 188 to 200; with the axis on the left it
    // starts at 600 - 40 = 560 or 65 - 40 - 3 = 22.
    const Case cases[] = {
        {kPlacements[0], 535 + 3, 200 - 6},
        {kPlacements[1], 0, 200 - 12},
        {kPlacements[2], 600 - 40, 200 - 12},
        {kPlacements[3], 65 - 40 - 3, 200 - 12},
    };
    for (const Case& c : cases) {
        const TickChartGeometry g = PricePane(c.placement.axisOnRight, c.placement.outerTags);
        const TickPriceTags tags(g);
        const CRect last = tags.LastPrice(kText, 200);
        EXPECT_EQ(last, CRect(c.left, c.lastTop, c.left + 40 + kTickTagWidening, c.lastTop + 12)) << c.placement.name;
        // The cross-hair's label shares the left edge but stands on its line in all four
        // placements: 138 to 150, even where the last price's tag is centred.
        const CRect value = tags.CrossHairValue(kText, 150, 0);
        EXPECT_EQ(value, CRect(c.left, 150 - 12, c.left + 40 + kTickTagWidening, 150)) << c.placement.name;
    }
}

TEST(TickPriceTags, TagsNearThePanesEdgesStayInsideItsPlot)
{
    for (const Placement& placement : kPlacements) {
        const TickChartGeometry g = PricePane(placement.axisOnRight, placement.outerTags);
        const TickPriceTags tags(g);
        for (const int y : {g.GetPaneDrawTop(0) - 30, g.GetPaneDrawTop(0), g.GetPaneDrawBottom(0) + 30}) {
            const CRect last = tags.LastPrice(kText, y);
            EXPECT_GE(last.top, g.GetPaneDrawTop(0)) << placement.name << " y " << y;
            EXPECT_LE(last.bottom, g.GetPaneDrawBottom(0)) << placement.name << " y " << y;
            EXPECT_EQ(last.Height(), kText.cy) << placement.name;
        }
    }
}

TEST(TickPriceTags, AskAndBidTagsStandOnTheOuterSidesOfTheirLinesAndNeverCoverTheLastPriceTag)
{
    struct Case
    {
        const char* name;
        int askY, bidY, lastY;
        bool askHigher;
    };
    // y grows downwards, so askHigher goes with the smaller askY; crossed quotes put the ask at
    // 210, below the bid at 190.
    const Case cases[] = {
        {"a wide spread", 150, 250, 200, true},
        {"the last price on the ask", 199, 205, 199, true},
        {"the last price on the bid", 195, 201, 201, true},
        {"one pixel of spread", 200, 201, 200, true},
        {"crossed quotes", 210, 190, 200, false},
    };
    for (const Placement& placement : kPlacements) {
        const TickChartGeometry g = PricePane(placement.axisOnRight, placement.outerTags);
        const TickPriceTags tags(g);
        for (const Case& c : cases) {
            const CRect last = tags.LastPrice(kText, c.lastY);
            // The last price's tag is placed first and passed in, because the quote tags have to
            // give way to it: centred on 200 it covers rows 194 to 205, and with one pixel of
            // spread both quote lines lie in there.
            const TickPriceTags::QuoteTags quote = tags.BidAsk(kText, c.askY, CSize(30, 12), c.bidY, c.askHigher, last);
            const CRect& upper = c.askHigher ? quote.buy : quote.sell;
            const CRect& lower = c.askHigher ? quote.sell : quote.buy;
            const int upperY = c.askHigher ? c.askY : c.bidY;
            const int lowerY = c.askHigher ? c.bidY : c.askY;
            // The bottom edge is exclusive, so the upper tag may end at its line, while the lower
            // one has to start at least a row below its own. Neither then covers its line.
            EXPECT_LE(upper.bottom, upperY) << placement.name << ", " << c.name;
            EXPECT_GT(lower.top, lowerY) << placement.name << ", " << c.name;
            CRect common;
            EXPECT_FALSE(common.IntersectRect(quote.buy, last)) << placement.name << ", " << c.name;
            EXPECT_FALSE(common.IntersectRect(quote.sell, last)) << placement.name << ", " << c.name;
            EXPECT_FALSE(common.IntersectRect(quote.buy, quote.sell)) << placement.name << ", " << c.name;
            EXPECT_EQ(quote.buy.Width(), kText.cx + kTickTagWidening) << placement.name;
            EXPECT_EQ(quote.sell.Width(), 30 + kTickTagWidening) << placement.name;
        }
    }
}

TEST(TickPriceTags, AnAxisLabelIsLeftOutWhereATagCoversAnyOfIt)
{
    const std::vector<CRect> tags = {CRect(538, 194, 583, 206), CRect(500, 100, 540, 112)};
    struct Case
    {
        const char* name;
        CRect label;
        bool covered;
    };
    // Right and bottom edges are exclusive. The first tag fills rows 194 to 205, so a label from
    // 205 shares a row with it and one from 206 does not. The second tag ends before column 540,
    // so a label from 541 is clear of it although their rows are the same.
    const Case cases[] = {
        {"under the last price's tag", CRect(538, 196, 580, 208), true},
        {"touching a tag's bottom row", CRect(538, 205, 580, 217), true},
        {"just below the tag", CRect(538, 206, 580, 218), false},
        {"beside a tag inside the plot", CRect(541, 100, 580, 112), false},
        {"far from every tag", CRect(538, 300, 580, 312), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoveredByTag(c.label, tags), c.covered) << c.name;
    EXPECT_FALSE(CoveredByTag(CRect(538, 196, 580, 208), {})) << "no tags, no label left out";
}

} // namespace
} // namespace pxr9::intraday
