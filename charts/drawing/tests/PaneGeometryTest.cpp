#include "charts/drawing/PaneGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pxr9::drawing {
namespace {

// The pane: 200 wide, 100 high, at (10, 20).
const CRect kPane(10, 20, 210, 120);

std::string Show(const std::optional<LineEnds>& ends)
{
    if (!ends)
        return "none";
    return "(" + std::to_string(ends->first.x) + "," + std::to_string(ends->first.y) + ")-(" +
           std::to_string(ends->second.x) + "," + std::to_string(ends->second.y) + ")";
}

struct ExtendCase
{
    const char* name;
    CPoint p1;
    CPoint p2;
    ExtendMode mode;
    const char* expected;
};

TEST(PaneGeometry, LinesAreStretchedToTheBordersTheyCross)
{
    const std::vector<ExtendCase> cases = {
        {"vertical spans top to bottom", {50, 60}, {50, 80}, ExtendMode::Through, "(50,20)-(50,120)"},
        {"horizontal spans left to right", {50, 60}, {90, 60}, ExtendMode::Through, "(10,60)-(210,60)"},
        {"rising line left to top", {10, 100}, {30, 80}, ExtendMode::Through, "(10,100)-(90,20)"},
        {"falling line left to bottom", {10, 40}, {20, 50}, ExtendMode::Through, "(10,40)-(90,120)"},
        // Through the top-left corner: left and top candidates coincide, the third is taken.
        {"through top-left corner", {10, 20}, {110, 120}, ExtendMode::Through, "(10,20)-(110,120)"},
        // Through the bottom-left corner: the corner is the first and the fourth candidate.
        {"through bottom-left corner", {10, 120}, {60, 70}, ExtendMode::Through, "(10,120)-(110,20)"},
        {"45 degrees up from a point", {60, 100}, {60, 100}, ExtendMode::Rising, "(140,20)-(40,120)"},
        {"45 degrees down from a point", {60, 60}, {60, 60}, ExtendMode::Falling, "(20,20)-(120,120)"},
        {"a line above the pane misses it", {10, 0}, {20, -5}, ExtendMode::Through, "none"},
    };
    for (const ExtendCase& c : cases)
        EXPECT_EQ(Show(ExtendLineToPane(kPane, c.p1, c.p2, c.mode)), c.expected) << c.name;
}

TEST(PaneGeometry, CrossingsCountACornerOnceAndATouchTwice)
{
    // Y = X - 200 touches the pane only at its bottom-right corner (X 200, Y 0).
    EXPECT_EQ(Show(GetPaneCrossings(kPane, 1.0F, -200)), "(210,120)-(210,120)");
    // Flat lines inside the pane cross the left and right borders.
    EXPECT_EQ(Show(GetPaneCrossings(kPane, 0.0F, 30)), "(10,90)-(210,90)");
    // A flat line below the pane misses it.
    EXPECT_EQ(Show(GetPaneCrossings(kPane, 0.0F, -1)), "none");
    // A very steep line stays defined.
    EXPECT_EQ(Show(GetPaneCrossings(kPane, 1e9F, 0)), "(10,120)-(10,20)");
}

struct ClipCase
{
    const char* name;
    CPoint p1;
    CPoint p2;
    const char* expected;
};

TEST(PaneGeometry, SegmentsAreCutAtTheBorderBetweenTheirEnds)
{
    const std::vector<ClipCase> cases = {
        {"inside", {20, 30}, {100, 90}, "(20,30)-(100,90)"},
        {"equal ends draw nothing", {20, 30}, {20, 30}, "none"},
        {"both ends outside draw nothing", {0, 0}, {300, 200}, "none"},
        {"second end right of the pane", {110, 70}, {310, 70}, "(110,70)-(210,70)"},
        {"first end left of the pane", {-90, 70}, {110, 70}, "(110,70)-(10,70)"},
        {"vertical end below the pane", {50, 60}, {50, 500}, "(50,60)-(50,120)"},
        {"slanted end above the pane", {110, 70}, {210, -30}, "(110,70)-(160,20)"},
    };
    for (const ClipCase& c : cases)
        EXPECT_EQ(Show(ClipSegment(kPane, c.p1, c.p2)), c.expected) << c.name;
}

TEST(PaneGeometry, RaysEndAtTheCrossingOnTheirSide)
{
    const LineEnds upThenDown{CPoint(10, 50), CPoint(210, 90)};
    // A fan whose second point is above the first ends at the crossing above it.
    EXPECT_EQ(RayEnd(RayKind::Fan, CPoint(100, 70), CPoint(150, 60), upThenDown), CPoint(10, 50));
    // Not above: the other crossing.
    EXPECT_EQ(RayEnd(RayKind::Fan, CPoint(100, 70), CPoint(150, 80), upThenDown), CPoint(210, 90));
    // A level fan: the first crossing left of the point gives the right one.
    const LineEnds level{CPoint(10, 70), CPoint(210, 70)};
    EXPECT_EQ(RayEnd(RayKind::Fan, CPoint(100, 70), CPoint(150, 70), level), CPoint(210, 70));

    const LineEnds rising{CPoint(140, 20), CPoint(40, 120)};
    EXPECT_EQ(RayEnd(RayKind::Rising45, CPoint(60, 100), CPoint(60, 100), rising), CPoint(140, 20));
    const LineEnds falling{CPoint(20, 20), CPoint(120, 120)};
    EXPECT_EQ(RayEnd(RayKind::Falling45, CPoint(60, 60), CPoint(60, 60), falling), CPoint(120, 120));
}

TEST(PaneGeometry, PaneEdgesBelongToThePane)
{
    EXPECT_TRUE(IsInPaneRect(kPane, 10, 20));
    EXPECT_TRUE(IsInPaneRect(kPane, 210, 120));
    EXPECT_FALSE(IsInPaneRect(kPane, 9, 50));
    EXPECT_FALSE(IsInPaneRect(kPane, 50, 121));
}

} // namespace
} // namespace pxr9::drawing
