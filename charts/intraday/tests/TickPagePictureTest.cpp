/*
 * Checks the record a tick page keeps of what it last drew, so that a repaint can move rows and
 * draw just the places left over. A page is a list of cell looks, place by place. ShiftTo compares
 * the recorded page with the next one, MoveInBlocks turns the shift into a row move within each
 * block, and ChangedAfterMove lists the places to draw and records the next page as drawn. Checks
 * that share one picture therefore depend on their order.
 */
#include "charts/intraday/TickPagePicture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pxr9::intraday {
namespace {

// Looks of ticks with these ids, place by place (-1: an empty place).
std::vector<TickCellLook> LooksOf(const std::vector<std::int32_t>& ids)
{
    std::vector<TickCellLook> looks;
    for (const std::int32_t id : ids) {
        TickCellLook look;
        // Each field is fixed or follows from the id, so a tick looks the same at another place:
        // id 9 gives 1009 and 1.09.
        if (id >= 0)
            look = TickCellLook{id, 1000 + id, 1.0f + 0.01f * static_cast<float>(id), 1.0f, 0, RGB(1, 2, 3), 1};
        looks.push_back(look);
    }
    return looks;
}

TEST(TickPagePicture, FindsHowFarTheDrawnTicksMoved)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> drawn;
        std::vector<std::int32_t> shown;
        int shift;
    };
    // A positive shift moves ticks to higher places: with 12, 11 and 10 in front, tick 9 goes from
    // place 0 to 3, and that one shared tick is enough. 0 means an unchanged page as well as pages
    // with nothing in common.
    const Case cases[] = {
        {"one new tick in front (newest first)", {9, 8, 7, 6}, {10, 9, 8, 7}, 1},
        {"three new ticks in front", {9, 8, 7, 6}, {12, 11, 10, 9}, 3},
        {"one new tick at the end (oldest first)", {6, 7, 8, 9}, {7, 8, 9, 10}, -1},
        {"two new ticks at the end", {6, 7, 8, 9}, {8, 9, 10, 11}, -2},
        {"the same page", {9, 8, 7, 6}, {9, 8, 7, 6}, 0},
        {"a page of other ticks", {9, 8, 7, 6}, {5, 4, 3, 2}, 0},
        {"a short page that grew", {3, 2, 1, -1}, {4, 3, 2, 1}, 1},
        {"an empty page", {-1, -1, -1, -1}, {2, 1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        TickPagePicture picture;
        picture.Record(LooksOf(c.drawn));
        EXPECT_EQ(picture.ShiftTo(LooksOf(c.shown)), c.shift) << c.name;
    }
    TickPagePicture unknown;
    EXPECT_EQ(unknown.ShiftTo(LooksOf({10, 9, 8, 7})), 0) << "nothing drawn is known";
    TickPagePicture smaller;
    smaller.Record(LooksOf({9, 8, 7}));
    EXPECT_EQ(smaller.ShiftTo(LooksOf({10, 9, 8, 7})), 0) << "a page of another size";
}

TEST(TickPagePicture, RowMovesKeepEachCellInItsBlock)
{
    struct Case
    {
        const char* name;
        int rows;
        int shift;
        std::optional<RowMove> move;
    };
    // A move holds the first row filled, the number of rows and the shift; row r takes what row r
    // - shift showed. With shift -1, rows 0 to 2 take rows 1 to 3 and row 3 is left to draw.
    const Case cases[] = {
        {"one place on", 4, 1, RowMove{1, 3, 1}},
        {"three places on", 4, 3, RowMove{3, 1, 3}},
        {"one place back", 4, -1, RowMove{0, 3, -1}},
        {"two places back", 4, -2, RowMove{0, 2, -2}},
        {"no shift keeps every row", 4, 0, RowMove{0, 4, 0}},
        {"a whole block on: no cell keeps its block", 4, 4, std::nullopt},
        {"more than a block back", 4, -5, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RowMove> move = TickPagePicture::MoveInBlocks(c.rows, c.shift);
        EXPECT_EQ(move, c.move) << c.name;
        if (!move)
            continue;
        // Every row the move fills reads a row of the same block.
        EXPECT_GE(move->first - move->shift, 0) << c.name;
        EXPECT_LE(move->first - move->shift + move->count, c.rows) << c.name;
    }
}

TEST(TickPagePicture, OnlyPlacesThatTheMoveDidNotFillOrThatLookOtherwiseAreDrawnAgain)
{
    constexpr int kRows = 4; // two blocks of four places
    TickPagePicture picture;
    picture.Record(LooksOf({9, 8, 7, 6, 5, 4, 3, 2}));
    std::vector<TickCellLook> next = LooksOf({10, 9, 8, 7, 6, 5, 4, 3});
    next[1].priceColour = RGB(9, 9, 9); // tick 9 is coloured against the new tick before it
    // Shift 1 fills rows 1 to 3 of each block, so places 0 and 4 stay unfilled: tick 6 stood at
    // place 3 and cannot cross into the second block. Place 1 receives tick 9 in its old colour.
    EXPECT_EQ(picture.ChangedAfterMove(next, TickPagePicture::MoveInBlocks(kRows, 1), kRows),
              (std::vector<int>{0, 1, 4}))
        << "the new tick, the recoloured one and the one carried on to the second block";
    EXPECT_EQ(picture.ChangedAfterMove(next, TickPagePicture::MoveInBlocks(kRows, 0), kRows), std::vector<int>{})
        << "what was drawn is now the new page";
    EXPECT_EQ(
        picture.ChangedAfterMove(LooksOf({11, 10, 9, 8, 7, 6, 5, 4}), TickPagePicture::MoveInBlocks(kRows, -1), kRows),
        (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "moved the wrong way: nothing matches";
    EXPECT_EQ(picture.ChangedAfterMove(LooksOf({15, 14, 13, 12, 11, 10, 9, 8}), std::nullopt, kRows),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "no move: every place is drawn";

    // With nothing recorded, even a shift of 0 saves no place.
    picture.Forget();
    EXPECT_FALSE(picture.IsKnown());
    EXPECT_EQ(picture.ChangedAfterMove(LooksOf({1, 2}), TickPagePicture::MoveInBlocks(kRows, 0), kRows),
              (std::vector<int>{0, 1}))
        << "nothing drawn is known";
    EXPECT_TRUE(picture.IsKnown());
}

} // namespace
} // namespace pxr9::intraday
