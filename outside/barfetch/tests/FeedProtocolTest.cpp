/*
 * Checks how requests and errors are laid out as protocol records, without opening a connection.
 * Encoded subscriptions and the watch-list block are run through ServerBoundSchema, the same check
 * a receiving server connection is given, and are then read back field by field. The other tests
 * pin the limits of fixed-size fields: the K-line count and the error text.
 */
#include "outside/barfetch/FeedProtocol.h"

#include "outside/barfetch/KDataInterface.h"
#include "outside/barfetch/ZiXuanRequestBuffer.h"
#include "platform/net/LittleEndian.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pxr9::barfetch {
namespace {

// One subscription size and the number of codes expected in each of its records, in order.
struct SplitCase
{
    std::size_t codes;
    std::vector<std::int32_t> counts;
};

TEST(FeedProtocol, SubscriptionTravelsInRecordsOfAtMost128CodesThatContinueTheSet)
{
    // An empty set still makes one record, with a count of 0. At 129 codes the 128 limit is passed
    // by one, giving records of 128 and 1.
    const SplitCase cases[] = {{0, {0}}, {1, {1}}, {128, {128}}, {129, {128, 1}}, {300, {128, 128, 44}}};
    for (const SplitCase& c : cases) {
        std::vector<std::int32_t> codes(c.codes);
        // Consecutive values from 1000 make a lost, repeated or misplaced code show up in the
        // final comparison.
        std::iota(codes.begin(), codes.end(), 1000);
        const auto records = EncodeSubscription(codes);
        ASSERT_EQ(records.size(), c.counts.size()) << c.codes << " codes";
        std::vector<std::int32_t> carried;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(ServerBoundSchema().Check(CommandCode(FeedCommand::Subscribe), records[i]),
                      net::FrameError::None);
            FeedSubscriptionHeader header;
            std::memcpy(&header, records[i].data(), sizeof header);
            EXPECT_EQ(header.nCount, c.counts[i]);
            // Only the first record starts a new set; each later one carries the flag that adds
            // its codes to those before.
            EXPECT_EQ(header.nFlags, i == 0 ? 0 : kSubscriptionContinues);
            for (std::int32_t k = 0; k < header.nCount; ++k)
                carried.push_back(net::LoadLittleEndian<std::int32_t>(records[i].data() + sizeof header + k * 4));
        }
        EXPECT_EQ(carried, codes) << c.codes << " codes";
    }
}

TEST(FeedProtocol, ClampsKLineCountsIntoTheirSixteenBitFieldKeepingTheDirection)
{
    // The range is symmetric: -32768 would fit in sixteen bits but is sent as -32767, just as
    // 32768 is sent as 32767.
    const std::pair<long long, std::int16_t> cases[] = {
        {0, 0}, {-500, -500}, {32767, 32767}, {32768, 32767}, {-33000, -32767}, {100000, 32767}, {-32768, -32767},
    };
    for (const auto& [wanted, sent] : cases)
        EXPECT_EQ(ClampKLineCount(wanted), sent) << wanted;
}

TEST(FeedProtocol, WatchListBlockHoldsItsPairsAfterTheHeader)
{
    const ZiXuanCodePair pairs[] = {{0x313031, 0x080301}, {0x313131, 0x080302}};
    const ZiXuanRequestBuffer request(42, pairs);
    ASSERT_EQ(request.SizeInBytes(), sizeof(ZiXuanRequest) + 2 * sizeof(ZiXuanCodePair));
    EXPECT_EQ(request.Get()->nRequestId, 42);
    ASSERT_EQ(request.Get()->nCount, 2);
    EXPECT_EQ(request.Get()->Pairs()[1].nCodeId, 0x313131);
    EXPECT_EQ(request.Get()->Pairs()[1].nTypeId, 0x080302);
    const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(request.Get()),
                                              request.SizeInBytes());
    EXPECT_EQ(ServerBoundSchema().Check(CommandCode(FeedCommand::ZiXuan), block), net::FrameError::None);
}

TEST(FeedProtocol, ErrorRecordTextIsCutAndTerminated)
{
    // 500 characters are more than szText holds. Reading it back stops at the first zero byte, so
    // a length of sizeof szText - 1 shows both the cut and the terminator.
    const FeedErrorRecord record = MakeErrorRecord(5, FeedErrorCode::UnknownCode, std::string(500, 'x'));
    EXPECT_EQ(record.nRequestId, 5);
    EXPECT_EQ(record.nCode, 2);
    EXPECT_EQ(std::string(record.szText).size(), sizeof record.szText - 1);
}

} // namespace
} // namespace pxr9::barfetch
