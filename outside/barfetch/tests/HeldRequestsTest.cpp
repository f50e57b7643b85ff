#include "outside/barfetch/HeldRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pxr9::barfetch {
namespace {

HeldRequest Request(std::int32_t requestId, std::uint8_t marker, FeedCommand command = FeedCommand::KLine)
{
    return {command, requestId, {marker}};
}

struct HeldCase
{
    const char* name;
    std::function<void(HeldRequests&)> hold;
    std::vector<std::pair<std::int32_t, std::uint8_t>> sent; // request id and marker, in order
};

TEST(HeldRequests, KeepsTheNewestOfEachRequestIdWithinTheBound)
{
    const std::vector<HeldCase> cases = {
        {"in the order asked",
         [](HeldRequests& held) {
             held.Hold(Request(1, 10));
             held.Hold(Request(2, 20, FeedCommand::Tick));
         },
         {{1, 10}, {2, 20}}},
        {"asked again: the newer replaces the older and goes last",
         [](HeldRequests& held) {
             held.Hold(Request(1, 10));
             held.Hold(Request(2, 20));
             held.Hold(Request(1, 11, FeedCommand::Uptrend));
         },
         {{2, 20}, {1, 11}}},
        {"beyond the bound the oldest is forgotten",
         [](HeldRequests& held) {
             for (std::size_t id = 0; id <= HeldRequests::kMaxHeld; ++id)
                 held.Hold(Request(static_cast<std::int32_t>(id), 1));
         },
         {}},
    };
    for (const HeldCase& row : cases) {
        SCOPED_TRACE(row.name);
        HeldRequests held;
        row.hold(held);
        const std::vector<HeldRequest> taken = held.TakeAll();
        if (row.sent.empty()) { // the bound's row: ids 1 .. kMaxHeld
            ASSERT_EQ(taken.size(), HeldRequests::kMaxHeld);
            EXPECT_EQ(taken.front().requestId, 1);
            EXPECT_EQ(taken.back().requestId, static_cast<std::int32_t>(HeldRequests::kMaxHeld));
        } else {
            ASSERT_EQ(taken.size(), row.sent.size());
            for (std::size_t i = 0; i < taken.size(); ++i) {
                EXPECT_EQ(taken[i].requestId, row.sent[i].first) << i;
                EXPECT_EQ(taken[i].payload, std::vector<std::uint8_t>{row.sent[i].second}) << i;
            }
        }
        EXPECT_TRUE(held.TakeAll().empty());
    }
}

} // namespace
} // namespace pxr9::barfetch
