/*
 * Builds the two frame schemas of the feed connection, one per direction, and the payloads that
 * need more than a plain copy of a record. Each schema maps a command code to the shape of its
 * payload: a fixed size, or a header with a count field followed by that many items. The schemas
 * are built on first use and then shared as constants. The encoder splits a set of codes into
 * records of bounded size, and the error builder fits a text into its fixed field.
 */
#include "outside/barfetch/FeedProtocol.h"

#include "outside/barfetch/KDataInterface.h"

#include <algorithm>
#include <cstring>

namespace pxr9::barfetch {
namespace {

using net::RecordShape;
constexpr auto kUInt16 = RecordShape::CountWidth::UInt16;
constexpr auto kInt32 = RecordShape::CountWidth::Int32;

template <typename Record>
RecordShape FixedShape()
{
    return RecordShape::Fixed(sizeof(Record));
}

// The count is read at countOffset bytes into Header, with the given width, and each counted item
// adds sizeof(Item) bytes. The offsets passed below are plain numbers, so they must be changed
// together with the layout of the header they point into.
template <typename Header, typename Item>
RecordShape CountedShape(std::uint32_t countOffset, RecordShape::CountWidth width, std::uint32_t maxCount)
{
    return RecordShape::Counted(sizeof(Header), countOffset, width, sizeof(Item), maxCount);
}

net::FrameSchema MakeClientBoundSchema()
{
    net::FrameSchema schema;
    schema.Add(CommandCode(FeedCommand::LoginState), FixedShape<LoginStateRecord>());
    schema.Add(CommandCode(FeedCommand::Dict), CountedShape<DictDelivery, DictRecord>(0, kInt32, kMaxDictSymbols));
    // The count here is a 16-bit field at byte 10, so the limit 0xFFFF is simply the largest value
    // the field can hold.
    schema.Add(CommandCode(FeedCommand::MarketPage),
               RecordShape::Counted(sizeof(MarketPage), 10, kUInt16, kMarketPageQuoteSize, 0xFFFF));
    schema.Add(CommandCode(FeedCommand::QuotePush), FixedShape<MarketInfo>());
    schema.Add(CommandCode(FeedCommand::KLineData),
               CountedShape<KLineDelivery, FeedKLineBar>(12, kInt32, kMaxBarsPerDelivery));
    schema.Add(CommandCode(FeedCommand::UptrendData),
               CountedShape<UptrendDelivery, FeedUptrendItem>(24, kInt32, kMaxMinutesPerDay));
    schema.Add(CommandCode(FeedCommand::TickData),
               CountedShape<TickDelivery, TickItem>(4, kInt32, kMaxTicksPerDelivery));
    schema.Add(CommandCode(FeedCommand::BuySell), FixedShape<BuySellRecord>());
    schema.Add(CommandCode(FeedCommand::ServerTime), FixedShape<FeedServerTimeRecord>());
    schema.Add(CommandCode(FeedCommand::TradeTime), FixedShape<TradeTimeRecord>());
    schema.Add(CommandCode(FeedCommand::DataSourceState), FixedShape<DataSourceStateRecord>());
    schema.Add(CommandCode(FeedCommand::Error), FixedShape<FeedErrorRecord>());
    schema.Add(CommandCode(FeedCommand::ExRights),
               CountedShape<ExRightsDelivery, std::int32_t>(4, kInt32, kMaxExRightsTimes));
    return schema;
}

net::FrameSchema MakeServerBoundSchema()
{
    net::FrameSchema schema;
    schema.Add(CommandCode(FeedCommand::Login), FixedShape<FeedLoginRequest>());
    schema.Add(CommandCode(FeedCommand::MarketList), FixedShape<MarketListRequest>());
    schema.Add(CommandCode(FeedCommand::ZiXuan), CountedShape<ZiXuanRequest, ZiXuanCodePair>(4, kUInt16, 0xFFFF));
    schema.Add(CommandCode(FeedCommand::Uptrend), FixedShape<UptrendRequest>());
    schema.Add(CommandCode(FeedCommand::KLine), FixedShape<KLineRequest>());
    schema.Add(CommandCode(FeedCommand::Tick), FixedShape<TickRequest>());
    schema.Add(CommandCode(FeedCommand::Cancel), FixedShape<CancelRequest>());
    schema.Add(CommandCode(FeedCommand::ClearData), FixedShape<ClearDataRequest>());
    schema.Add(CommandCode(FeedCommand::Subscribe),
               CountedShape<FeedSubscriptionHeader, std::int32_t>(4, kInt32, kMaxCodesPerSubscriptionRecord));
    // A request without a record: its payload must be empty.
    schema.Add(CommandCode(FeedCommand::ServerTimeRequest), RecordShape::Fixed(0));
    return schema;
}

} // namespace

const net::FrameSchema& ClientBoundSchema()
{
    // The static is initialised once, on the first call, even when several threads call at the
    // same time; the returned reference stays valid until the program ends.
    static const net::FrameSchema schema = MakeClientBoundSchema();
    return schema;
}

const net::FrameSchema& ServerBoundSchema()
{
    static const net::FrameSchema schema = MakeServerBoundSchema();
    return schema;
}

// Walks the set in steps of kMaxCodesPerSubscriptionRecord. One code more than that limit gives
// two records: a full one with flags 0, then one with a single code and kSubscriptionContinues.
// The records must be sent in the order returned, as the first one starts the set.
std::vector<std::vector<std::uint8_t>> EncodeSubscription(std::span<const std::int32_t> codeIds)
{
    std::vector<std::vector<std::uint8_t>> records;
    std::size_t offset = 0;
    // The test comes after the body so that an empty set still yields one record, with a count of
    // 0.
    do {
        const std::size_t count = std::min<std::size_t>(codeIds.size() - offset, kMaxCodesPerSubscriptionRecord);
        FeedSubscriptionHeader header{};
        header.nFlags = offset == 0 ? 0 : kSubscriptionContinues;
        header.nCount = static_cast<std::int32_t>(count);
        std::vector<std::uint8_t> payload(sizeof header + count * sizeof(std::int32_t));
        std::memcpy(payload.data(), &header, sizeof header);
        // An empty span may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (count > 0)
            std::memcpy(payload.data() + sizeof header, codeIds.data() + offset, count * sizeof(std::int32_t));
        records.push_back(std::move(payload));
        offset += count;
    } while (offset < codeIds.size());
    return records;
}

FeedErrorRecord MakeErrorRecord(std::int32_t requestId, FeedErrorCode code, std::string_view text)
{
    FeedErrorRecord record{};
    record.nRequestId = requestId;
    record.nCode = static_cast<std::int32_t>(code);
    // A text longer than 119 bytes is cut; the last byte of the zeroed record is never written and
    // so ends the string.
    const std::size_t length = std::min(text.size(), sizeof record.szText - 1);
    std::memcpy(record.szText, text.data(), length);
    return record;
}

} // namespace pxr9::barfetch
