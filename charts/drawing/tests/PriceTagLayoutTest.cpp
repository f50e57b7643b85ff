/*
 * Checks that price tags sharing a column are moved apart vertically without leaving the given
 * rows, and that a label meeting a tag is detected. SeparateTags changes the tags in place and
 * treats its first list as fixed obstacles; MeetsAnyTag is the overlap test, also used here to
 * judge the result.
 */
#include "charts/drawing/PriceTagLayout.h"

#include <gtest/gtest.h>

namespace pxr9::charts {
namespace {

CRect Tag(int top, int left = 100)
{
    return {left, top, left + 50, top + 15};
}

// Compares each pair once.
bool AnyTwoCover(const std::vector<CRect>& tags)
{
    for (std::size_t i = 0; i < tags.size(); ++i)
        for (std::size_t j = i + 1; j < tags.size(); ++j)
            if (MeetsAnyTag(tags[i], std::vector<CRect>{tags[j]}))
                return true;
    return false;
}

TEST(PriceTagLayout, TagsApartStayAtTheirRows)
{
    std::vector<CRect> tags{Tag(40), Tag(100)};
    SeparateTags({}, tags, 0, 300);
    EXPECT_EQ(tags[0], Tag(40));
    EXPECT_EQ(tags[1], Tag(100));
}

TEST(PriceTagLayout, ATagOnTheLastPricesTagMovesToTheNearerSideThatHasRoom)
{
    struct Case
    {
        const char* name;
        int lastPrice;
        int wanted;
        int expected;
    };
    // A moved tag keeps one free row: below a tag at 100 to 115 it starts at 116, above it starts
    // at 100 - 16 = 84. At 3 the place above would start at -13, so it goes below to 19.
    for (const Case& c : {Case{"just below", 100, 105, 116}, Case{"just above", 100, 95, 84},
                          Case{"no room above", 3, 2, 19}, Case{"no room below", 284, 290, 268}}) {
        const std::vector<CRect> lastPrice{Tag(c.lastPrice)};
        std::vector<CRect> tags{Tag(c.wanted)};
        SeparateTags(lastPrice, tags, 0, 300);
        EXPECT_EQ(tags[0].top, c.expected) << c.name;
    }
}

TEST(PriceTagLayout, AStackOfTagsOnOneRowEndsWithNoTwoCovering)
{
    const std::vector<CRect> lastPrice{Tag(150)};
    std::vector<CRect> tags{Tag(150), Tag(151), Tag(152), Tag(149)};
    SeparateTags(lastPrice, tags, 0, 300);
    std::vector<CRect> all = tags;
    // The fixed tag joins the check, since the moved ones must clear it too.
    all.push_back(lastPrice.front());
    EXPECT_FALSE(AnyTwoCover(all));
    for (const CRect& tag : tags) {
        EXPECT_GE(tag.top, 0);
        EXPECT_LE(tag.bottom, 300);
    }
}

TEST(PriceTagLayout, TagsInOtherColumnsDoNotMove)
{
    const std::vector<CRect> lastPrice{Tag(100, 300)};
    std::vector<CRect> tags{Tag(100)};
    SeparateTags(lastPrice, tags, 0, 300);
    EXPECT_EQ(tags[0], Tag(100));
}

TEST(PriceTagLayout, ALabelUnderATagIsLeftOut)
{
    const std::vector<CRect> tags{Tag(100)};
    EXPECT_TRUE(MeetsAnyTag(CRect(110, 108, 160, 120), tags));
    // The bottom row is exclusive: a label starting at 115 touches the tag without meeting it.
    EXPECT_FALSE(MeetsAnyTag(CRect(110, 115, 160, 127), tags)) << "a label just below the tag stays";
    EXPECT_FALSE(MeetsAnyTag(CRect(110, 80, 160, 100), tags)) << "a label just above the tag stays";
}

} // namespace
} // namespace pxr9::charts
