/*
 * Drives a dockable window through drags, mouse events and slide steps using plain rectangles,
 * with no real window or timer. OnMoving decides the docking side and corrects the proposed
 * rectangle. OnMouseOver and OnPoll then say which timers to start or stop, and SlideStep yields
 * the next rectangle until the slide is over. The dock keeps side, saved height and slide state
 * between calls, so the order of calls matters, while the window's rectangle stays with the
 * caller.
 */
#include "quotes/logic/MiniDock.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using pxr9::quotes::DockScreen;
using pxr9::quotes::DockSide;
using pxr9::quotes::MiniModeDock;

// The last number is the height left free at the bottom: a window docked at a side ends at 1080 -
// 40 = 1040. It starts at -2, which makes it 1042 high.
constexpr DockScreen kScreen{1920, 1080, 40};

TEST(MiniModeDock, ADragAgainstAnEdgeDocksThereAndTheMiddleFloats)
{
    struct Case
    {
        const char* name;
        CRect proposed;
        CRect expected;
        DockSide side;
    };
    // The pairs sit on both sides of each limit: x = 2 docks left and 3 floats, while at the top y
    // = 1 docks and 2 already floats. On the right, 1918 is 1920 - 2 and docks.
    const std::vector<Case> cases = {
        {"left edge at x = 2", CRect(2, 300, 242, 860), CRect(0, -2, 240, 1040), DockSide::Left},
        {"left edge beyond the screen", CRect(-50, 300, 190, 860), CRect(0, -2, 240, 1040), DockSide::Left},
        {"right edge at the screen's width less 2", CRect(1678, 300, 1918, 860), CRect(1680, -2, 1920, 1040),
         DockSide::Right},
        {"top edge at y = 1 keeps the height", CRect(500, 1, 740, 561), CRect(500, -2, 740, 558), DockSide::Top},
        {"left edge at x = 3 floats", CRect(3, 300, 243, 860), CRect(3, 300, 243, 860), DockSide::None},
        {"top edge at y = 2 floats", CRect(500, 2, 740, 562), CRect(500, 2, 740, 562), DockSide::None},
    };
    for (const Case& item : cases) {
        MiniModeDock dock;
        CRect rect = item.proposed;
        // The height passed is that of the proposed rectangle, and OnMoving rewrites the rectangle
        // in place.
        dock.OnMoving(rect, 560, kScreen);
        EXPECT_EQ(rect, item.expected) << item.name;
        EXPECT_EQ(dock.Side(), item.side) << item.name;
    }
}

TEST(MiniModeDock, LeavingASideDockGivesBackTheHeightFromBeforeAndTheTopDockKeepsNone)
{
    MiniModeDock dock;
    CRect rect(2, 300, 242, 860);
    dock.OnMoving(rect, 560, kScreen);
    ASSERT_EQ(rect.Height(), 1042);

    // From the left straight to the right: the height saved is still the floating one.
    rect = CRect(1700, -2, 1940, 1040);
    // The height is now the stretched 1042. Saving it on this change of side would lose the
    // floating 560 expected below.
    dock.OnMoving(rect, 1042, kScreen);
    ASSERT_EQ(dock.Side(), DockSide::Right);

    rect = CRect(800, 200, 1040, 1242);
    dock.OnMoving(rect, 1042, kScreen);
    // The saved height is applied from the top edge: 200 + 560 = 760.
    EXPECT_EQ(rect, CRect(800, 200, 1040, 760));
    EXPECT_EQ(dock.Side(), DockSide::None);

    // The top dock neither saves nor restores a height.
    rect = CRect(800, 0, 1040, 500);
    dock.OnMoving(rect, 500, kScreen);
    ASSERT_EQ(dock.Side(), DockSide::Top);
    rect = CRect(800, 300, 1040, 800);
    dock.OnMoving(rect, 500, kScreen);
    // The height stays 500; had the earlier 560 been applied again, the bottom would be 860.
    EXPECT_EQ(rect, CRect(800, 300, 1040, 800));
}

// Runs slide steps until the slide finishes; returns the last rectangle and the step count.
std::pair<CRect, int> Slide(MiniModeDock& dock, CRect window)
{
    int steps = 0;
    while (auto next = dock.SlideStep(window, kScreen)) {
        window = *next;
        ++steps;
        // Turns a slide that never finishes into a wrong step count instead of a hanging test.
        if (steps > 100) {
            break;
        }
    }
    return {window, steps};
}

TEST(MiniModeDock, ADockedWindowHidesWhenTheMouseLeavesAndComesBackWhenItTouchesTheStrip)
{
    struct Case
    {
        const char* name;
        CRect dragged;
        CRect shown;
        CRect hidden;
    };
    // Hidden windows keep a strip of 2 pixels on the screen for the mouse to touch: the left one
    // ends at x = 2, the right one starts at 1918 and the top one ends at y = 2.
    const std::vector<Case> cases = {
        {"left", CRect(0, 300, 240, 860), CRect(0, -2, 240, 1040), CRect(-238, -2, 2, 1040)},
        {"right", CRect(1680, 300, 1920, 860), CRect(1680, -2, 1920, 1040), CRect(1918, -2, 2158, 1040)},
        {"top", CRect(600, 0, 840, 560), CRect(600, -2, 840, 558), CRect(600, -558, 840, 2)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        MiniModeDock dock;
        CRect window = item.dragged;
        dock.OnMoving(window, 560, kScreen);
        ASSERT_EQ(window, item.shown);

        // The mouse over the docked window starts the poll and a (short) show slide.
        const auto woken = dock.OnMouseOver();
        EXPECT_TRUE(woken.startPoll && woken.startSlide);
        EXPECT_FALSE(dock.CanDrag()) << "no caption drag during a slide";
        // The window is already in its shown place, so this slide must end without moving it;
        // until it has run, dragging stays blocked.
        EXPECT_EQ(Slide(dock, window).first, item.shown);
        EXPECT_TRUE(dock.IsSlideFinished());
        EXPECT_FALSE(dock.OnMouseOver().startPoll) << "already polling";

        // Near the window (within 10 pixels) nothing happens; farther it hides.
        EXPECT_FALSE(dock.OnPoll(window, CPoint(window.right + 9, window.top + 50), true).startSlide);
        EXPECT_FALSE(dock.OnPoll(window, CPoint(window.right + 40, 500), false).startSlide) << "not while invisible";
        // This point is more than 10 pixels from all three docked windows, so one position serves
        // every case.
        const auto leaving = dock.OnPoll(window, CPoint(960, 700), true);
        EXPECT_TRUE(leaving.stopPoll && leaving.startSlide);
        const auto [hidden, hideSteps] = Slide(dock, window);
        EXPECT_EQ(hidden, item.hidden);
        EXPECT_EQ(hideSteps, 10);

        // Touching the strip brings it back in steps of a tenth.
        dock.OnMouseOver();
        const auto [back, showSteps] = Slide(dock, hidden);
        EXPECT_EQ(back, item.shown);
        EXPECT_EQ(showSteps, 10);
        EXPECT_TRUE(dock.CanDrag());
        EXPECT_FALSE(dock.CanSize()) << "a docked window has no sizing borders";
    }
}

TEST(MiniModeDock, MovingAwayStopsThePollAndAnySlide)
{
    MiniModeDock dock;
    CRect window(2, 300, 242, 860);
    dock.OnMoving(window, 560, kScreen);
    dock.OnMouseOver();
    ASSERT_TRUE(dock.IsPolling());

    CRect away(700, 300, 940, 1342);
    const auto timers = dock.OnMoving(away, 1042, kScreen);
    EXPECT_TRUE(timers.stopPoll);
    EXPECT_FALSE(dock.IsPolling());
    // The slide begun by OnMouseOver was never stepped to its end, so leaving the edge has to
    // cancel it.
    EXPECT_EQ(dock.SlideStep(away, kScreen), std::nullopt) << "a floating window does not slide";
    EXPECT_TRUE(dock.CanSize());
    EXPECT_FALSE(dock.OnMouseOver().startPoll);
}

TEST(MiniModeDock, SizingStopsAtTwoHundredByFourHundredOnTheDraggedEdge)
{
    struct Case
    {
        const char* name;
        CRect proposed;
        bool left;
        bool top;
        CRect expected;
    };
    // The flags name the dragged edges, and the opposite edge stays put. Dragging the bottom right
    // moves right to 100 + 200 and bottom to 100 + 400; dragging the top left moves left to 300 -
    // 200 and top to 500 - 400. Width and height are limited separately.
    const std::vector<Case> cases = {
        {"bottom right", CRect(100, 100, 250, 450), false, false, CRect(100, 100, 300, 500)},
        {"top left", CRect(150, 150, 300, 500), true, true, CRect(100, 100, 300, 500)},
        {"right only, tall enough", CRect(100, 100, 199, 700), false, false, CRect(100, 100, 300, 700)},
        {"exactly the minimum", CRect(100, 100, 300, 500), true, false, CRect(100, 100, 300, 500)},
        {"larger", CRect(100, 100, 600, 900), false, true, CRect(100, 100, 600, 900)},
    };
    for (const Case& item : cases) {
        CRect rect = item.proposed;
        MiniModeDock::LimitSize(rect, item.left, item.top);
        EXPECT_EQ(rect, item.expected) << item.name;
    }
}

} // namespace
