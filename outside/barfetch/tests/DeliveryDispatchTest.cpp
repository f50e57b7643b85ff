/*
 * Frames built in memory go through DispatchDelivery into a recording callback, and each test then
 * looks at what was recorded. Block lays out a header and its items as raw bytes, and Single does
 * the same for a record without items. Every frame of the table first has to pass
 * ClientBoundSchema, so a badly built test frame is not mistaken for a dispatch failure. The
 * second test covers the commands for which dispatch returns false.
 */
#include "outside/barfetch/DeliveryDispatch.h"

#include "outside/barfetch/FeedProtocol.h"
#include "testsupport/RecordingCallBack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace pxr9::barfetch {
namespace {

using testing::Recorded;

// The items follow the header without a gap, so a payload is sizeof header + n * sizeof(Item)
// bytes long. The bytes are copied as they lie in memory, which requires plain records.
template <typename Header, typename Item>
net::Frame Block(FeedCommand command, const Header& header, const std::vector<Item>& items)
{
    net::Frame frame;
    frame.command = CommandCode(command);
    frame.payload.resize(sizeof header + items.size() * sizeof(Item));
    std::memcpy(frame.payload.data(), &header, sizeof header);
    // The data pointer of an empty vector may be null, which memcpy does not allow even for a
    // length of zero.
    if (!items.empty())
        std::memcpy(frame.payload.data() + sizeof header, items.data(), items.size() * sizeof(Item));
    return frame;
}

template <typename Record>
net::Frame Single(FeedCommand command, const Record& record)
{
    // The empty vector adds no bytes, so the payload is exactly one record.
    return Block(command, record, std::vector<std::uint8_t>{});
}

struct DispatchCase
{
    const char* name;
    net::Frame frame;
    std::function<bool(const Recorded&)> delivered;
};

TEST(DeliveryDispatch, HandsEachDataFrameToItsCallback)
{
    MarketInfo quote{};
    quote.nCodeId = 77;
    quote.fPrice = 1.5f;
    // A page quote is the leading kMarketPageQuoteSize bytes of a MarketInfo. Only the second
    // entry is filled, so finding code 77 at index 1 also proves the step from one quote to the
    // next.
    std::vector<std::array<std::uint8_t, kMarketPageQuoteSize>> pageQuotes(2);
    std::memcpy(pageQuotes[1].data(), &quote, kMarketPageQuoteSize);
    const std::vector<FeedKLineBar> bars = {{100, 1, 2, 0.5f, 1.5f, 10, 15}, {160, 1.5f, 2, 1, 1, 5, 5}};
    const std::vector<TickItem> ticks = {{100, 1.f, 2.f, 0, 9}};
    const std::vector<FeedUptrendItem> minutes = {{60, 1.f, 1.f, 0.f}, {120, 2.f, 1.5f, 3.f}};
    const std::vector<DictRecord> symbols(3);

    // The counts in the headers have to agree with the vectors, as in DictDelivery{3} with three
    // symbols or the final 2 of KLineDelivery with two bars.
    const DispatchCase cases[] = {
        {"dictionary", Block(FeedCommand::Dict, DictDelivery{3}, symbols),
         [](const Recorded& r) { return r.dictionary.size() == 3; }},
        {"market page", Block(FeedCommand::MarketPage, MarketPage{0x080302, 1, 2, 0, 2}, pageQuotes),
         [](const Recorded& r) { return r.pages.size() == 1 && r.pages[0].quotes[1].nCodeId == 77; }},
        {"quote push", Single(FeedCommand::QuotePush, quote),
         [](const Recorded& r) { return r.pushes.size() == 1 && r.pushes[0].fPrice == 1.5f; }},
        {"k-lines", Block(FeedCommand::KLineData, KLineDelivery{77, 35, 0, 2}, bars),
         [](const Recorded& r) { return r.kLines.size() == 1 && r.kLines[0].bars[1].nTime == 160; }},
        {"ticks", Block(FeedCommand::TickData, TickDelivery{77, 1, 9}, ticks),
         [](const Recorded& r) { return r.ticks.size() == 1 && r.ticks[0].ticks[0].nIndex == 9; }},
        {"minutes", Block(FeedCommand::UptrendData, UptrendDelivery{77, 86400, 1.f, {}, 2}, minutes),
         [](const Recorded& r) { return r.uptrends.size() == 1 && r.uptrends[0].items[1].fVolume == 3.f; }},
        {"depth", Single(FeedCommand::BuySell, BuySellRecord{77, kBuySellHasBuy, {}, {}, {}}),
         [](const Recorded& r) { return r.depths.size() == 1 && r.depths[0].nCodeId == 77; }},
        {"server time", Single(FeedCommand::ServerTime, FeedServerTimeRecord{1700000000}),
         [](const Recorded& r) { return r.serverTimes == std::vector<std::int32_t>{1700000000}; }},
        {"trade time", Single(FeedCommand::TradeTime, TradeTimeRecord{77, {}, 1080, 1080, 1080, 1080, {}}),
         [](const Recorded& r) { return r.tradeTimes.size() == 1 && r.tradeTimes[0].nWinterBegin == 1080; }},
        {"data source", Single(FeedCommand::DataSourceState, DataSourceStateRecord{1}),
         [](const Recorded& r) { return r.dataSourceStates.size() == 1; }},
    };
    for (const DispatchCase& c : cases) {
        ASSERT_EQ(ClientBoundSchema().Check(c.frame.command, c.frame.payload), net::FrameError::None) << c.name;
        // A new callback for each case keeps checks such as size() == 1 free of earlier
        // deliveries.
        testing::RecordingCallBack callBack;
        EXPECT_TRUE(DispatchDelivery(callBack, c.frame)) << c.name;
        EXPECT_TRUE(c.delivered(callBack.Get())) << c.name;
    }
}

TEST(DeliveryDispatch, LeavesLoginStateAndErrorsToTheConnection)
{
    testing::RecordingCallBack callBack;
    EXPECT_FALSE(DispatchDelivery(callBack, Single(FeedCommand::LoginState, LoginStateRecord{1, 0, 0})));
    EXPECT_FALSE(
        DispatchDelivery(callBack, Single(FeedCommand::Error, MakeErrorRecord(1, FeedErrorCode::UnknownCode, "x"))));
    // The false result alone would not show that the callback was left uncalled for the login
    // state.
    EXPECT_TRUE(callBack.Get().loginStates.empty());
}

} // namespace
} // namespace pxr9::barfetch
