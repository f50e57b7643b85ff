#include "charts/intraday/TickPagePicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::intraday {
namespace {

// Looks of ticks with these ids, place by place (-1: an empty place).
std::vector<TickCellLook> LooksOf(const std::vector<std::int32_t>& ids)
{
    std::vector<TickCellLook> looks;
    for (const std::int32_t id : ids) {
        TickCellLook look;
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

TEST(TickPagePicture, MovesStayInsideOneBlockAndReadOnlyPlacesNotYetWritten)
{
    struct Case
    {
        const char* name;
        int pageSize;
        int rows;
        int shift;
        std::vector<PlaceMove> moves;
    };
    const Case cases[] = {
        {"one place on, three blocks of four", 12, 4, 1, {{9, 3, 1}, {8, 1, 1}, {5, 3, 1}, {4, 1, 1}, {1, 3, 1}}},
        {"five places on: across a whole block", 12, 4, 5, {{9, 3, 5}, {8, 1, 5}, {5, 3, 5}}},
        {"one place back", 12, 4, -1, {{0, 3, -1}, {3, 1, -1}, {4, 3, -1}, {7, 1, -1}, {8, 3, -1}}},
        {"one block on", 8, 4, 4, {{4, 4, 4}}},
        {"the whole page on: nothing left", 8, 4, 8, {}},
        {"no shift", 8, 4, 0, {}},
        {"one block of ten", 10, 10, 2, {{2, 8, 2}}},
    };
    for (const Case& c : cases) {
        const std::vector<PlaceMove> moves = TickPagePicture::Moves(c.pageSize, c.rows, c.shift);
        EXPECT_EQ(moves, c.moves) << c.name;
        // Replaying the moves on the place numbers leaves each place showing its source's number.
        std::vector<int> shown(static_cast<std::size_t>(c.pageSize));
        for (int place = 0; place < c.pageSize; ++place)
            shown[static_cast<std::size_t>(place)] = place;
        for (const PlaceMove& move : moves) {
            ASSERT_EQ((move.first) / c.rows, (move.first + move.count - 1) / c.rows) << c.name;
            const int from = move.first - move.shift;
            ASSERT_EQ(from / c.rows, (from + move.count - 1) / c.rows) << c.name;
            const std::vector<int> before = shown;
            for (int k = 0; k < move.count; ++k)
                shown[static_cast<std::size_t>(move.first + k)] = before[static_cast<std::size_t>(from + k)];
        }
        for (int place = 0; place < c.pageSize; ++place) {
            const int from = place - c.shift;
            if (!moves.empty() && from >= 0 && from < c.pageSize) {
                EXPECT_EQ(shown[static_cast<std::size_t>(place)], from) << c.name << " place " << place;
            }
        }
    }
}

TEST(TickPagePicture, OnlyPlacesThatNoMoveFilledOrThatLookOtherwiseAreDrawnAgain)
{
    TickPagePicture picture;
    picture.Record(LooksOf({9, 8, 7, 6}));
    std::vector<TickCellLook> next = LooksOf({10, 9, 8, 7});
    next[1].priceColour = RGB(9, 9, 9); // tick 9 is coloured against the new tick before it
    EXPECT_EQ(picture.ChangedAfterMoves(next, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(picture.ChangedAfterMoves(next, 0), std::vector<int>{}) << "what was drawn is now the new page";
    EXPECT_EQ(picture.ChangedAfterMoves(LooksOf({11, 10, 9, 8}), -1), (std::vector<int>{0, 1, 2, 3}))
        << "moved the wrong way: nothing matches";

    picture.Forget();
    EXPECT_FALSE(picture.IsKnown());
    EXPECT_EQ(picture.ChangedAfterMoves(LooksOf({1, 2}), 0), (std::vector<int>{0, 1})) << "nothing drawn is known";
    EXPECT_TRUE(picture.IsKnown());
}

} // namespace
} // namespace pxr9::intraday
