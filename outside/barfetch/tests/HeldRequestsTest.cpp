/*
 * Exercises the store of requests that wait to be sent and the rule that decides which delivery
 * answers which request. HeldRequests is filled through Hold and HoldOlder and emptied by TakeAll,
 * whose order is the sending order. AnswersRequest is tested separately, with raw delivery bytes
 * compared against raw request bytes.
 */
#include "outside/barfetch/HeldRequests.h"

#include "outside/barfetch/KDataRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pxr9::barfetch {
namespace {

// The payload is the single marker byte, which tells two requests with the same id apart after
// TakeAll.
HeldRequest Request(std::int32_t requestId, std::uint8_t marker, FeedCommand command = FeedCommand::KLine)
{
    return {command, requestId, {marker}};
}

// A row fills the store through hold and lists what TakeAll should return. An empty sent list
// stands for the row that tests the bound, which is checked by its size and its two ends instead.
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
             // The id alone decides what is replaced: this Uptrend request removes the KLine
             // request of id 1, and it takes its place at the end, after id 2.
             held.Hold(Request(1, 11, FeedCommand::Uptrend));
         },
         {{2, 20}, {1, 11}}},
        {"beyond the bound the oldest is forgotten",
         [](HeldRequests& held) {
             // The loop includes kMaxHeld itself, so it holds one request more than fits, and id 0
             // is the one that has to go.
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
        // TakeAll also empties the store, so that nothing is sent twice.
        EXPECT_TRUE(held.TakeAll().empty());
    }
}

// Requests unanswered at a close go before those asked since, and never over a newer one of the
// same id.
TEST(HeldRequests, UnansweredRequestsGoFirstUnlessAskedAgain)
{
    HeldRequests held;
    held.Hold(Request(2, 21));
    held.Hold(Request(3, 30));
    // Id 2 is already held with marker 21, so the older marker 20 is dropped. Id 1 is not held and
    // goes to the front, which gives 1, 2, 3 with markers 10, 21, 30.
    held.HoldOlder({Request(1, 10), Request(2, 20)});
    const std::vector<HeldRequest> taken = held.TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    const std::pair<std::int32_t, std::uint8_t> expected[] = {{1, 10}, {2, 21}, {3, 30}};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].requestId, expected[i].first) << i;
        EXPECT_EQ(taken[i].payload, std::vector<std::uint8_t>{expected[i].second}) << i;
    }
}

// Copies the record's bytes into a held request. The request id is fixed at 1, as these cases
// differ only in command and payload.
template <typename Record>
HeldRequest RequestOf(FeedCommand command, const Record& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return {command, 1, std::vector<std::uint8_t>(bytes, bytes + sizeof record)};
}

template <typename Record>
std::vector<std::uint8_t> DeliveryOf(const Record& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return {bytes, bytes + sizeof record};
}

TEST(HeldRequests, ADeliveryAnswersTheRequestOfItsCodeAndPeriod)
{
    // The requests share code 0x101, and the K-line request asks for period 35. A K-line delivery
    // has to match both: 0x101 with period 5 and 0x102 with period 35 are each refused.
    const HeldRequest kLine = RequestOf(FeedCommand::KLine, KLineRequest{1, 0, 0x101, 0, -500, 0, 35, 0});
    const HeldRequest tick = RequestOf(FeedCommand::Tick, TickRequest{1, 0, 0x101, -1, -200, 0, 0});
    const HeldRequest minutes = RequestOf(FeedCommand::Uptrend, UptrendRequest{1, 0, 0x101, 0, 1});
    const std::vector<std::uint8_t> goldMinuteBars = DeliveryOf(KLineDelivery{0x101, 35, 0, 0});
    const std::vector<std::uint8_t> goldDayBars = DeliveryOf(KLineDelivery{0x101, 5, 0, 0});
    const std::vector<std::uint8_t> silverMinuteBars = DeliveryOf(KLineDelivery{0x102, 35, 0, 0});
    const std::vector<std::uint8_t> goldTicks = DeliveryOf(TickDelivery{0x101, 0, 0});
    const std::vector<std::uint8_t> goldMinutes = DeliveryOf(UptrendDelivery{0x101, 0, 0, {}, 0});
    // Six bytes are fewer than a whole KLineDelivery, so the header cannot be read and the
    // delivery must not match, although it was cut from one that does.
    const std::vector<std::uint8_t> cut(goldMinuteBars.begin(), goldMinuteBars.begin() + 6);
    const struct
    {
        const char* name;
        FeedCommand delivery;
        // The rows refer to the vectors and requests above instead of copying them, so those have
        // to outlive the table.
        const std::vector<std::uint8_t>& payload;
        const HeldRequest& request;
        bool answers;
    } cases[] = {
        {"bars of the code and period", FeedCommand::KLineData, goldMinuteBars, kLine, true},
        {"bars of another period", FeedCommand::KLineData, goldDayBars, kLine, false},
        {"bars of another code", FeedCommand::KLineData, silverMinuteBars, kLine, false},
        {"bars do not answer a tick request", FeedCommand::KLineData, goldMinuteBars, tick, false},
        {"ticks of the code", FeedCommand::TickData, goldTicks, tick, true},
        {"minutes of the code", FeedCommand::UptrendData, goldMinutes, minutes, true},
        {"a cut delivery answers nothing", FeedCommand::KLineData, cut, kLine, false},
        {"a quote answers nothing", FeedCommand::QuotePush, goldMinuteBars, kLine, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(AnswersRequest(row.delivery, row.payload, row.request), row.answers) << row.name;
}

} // namespace
} // namespace pxr9::barfetch
