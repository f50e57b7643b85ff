#pragma once
// The feed connection between the download libraries and the local broker's feed service: the
// command codes of each direction, the records that exist only on the connection, and the schemas
// that tell each side which frames and record sizes to accept. The records the terminal sees
// (KDataRecords.h) travel as they are.
//
// Conversation: the library connects and sends Login; the service answers LoginState (state 0 or
// an error code below 0). After a good login the market library's session receives the trade
// times, the dictionary, the server time and the data-source state. Requests are answered with
// their data frames, or with Error. Live quotes (QuotePush, BuySell) go to the codes of the
// subscription and of watch-list requests not yet cancelled. The library sends ServerTimeRequest
// as its keep-alive; the service answers ServerTime.

#include "outside/barfetch/KDataRecords.h"
#include "platform/net/FrameSchema.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pxr9::barfetch {

enum class FeedCommand : std::uint16_t
{
    // library -> service
    Login = 0x0101,             // FeedLoginRequest
    MarketList = 0x0102,        // MarketListRequest
    ZiXuan = 0x0103,            // ZiXuanRequest + pairs
    Uptrend = 0x0104,           // UptrendRequest
    KLine = 0x0105,             // KLineRequest
    Tick = 0x0106,              // TickRequest
    Cancel = 0x0107,            // CancelRequest
    ClearData = 0x0108,         // ClearDataRequest
    Subscribe = 0x0109,         // FeedSubscriptionHeader + code ids
    ServerTimeRequest = 0x010A, // no record

    // service -> library
    LoginState = 0x0201,      // LoginStateRecord
    Dict = 0x0202,            // DictDelivery + records
    MarketPage = 0x0203,      // MarketPage + quotes
    QuotePush = 0x0204,       // MarketInfo
    KLineData = 0x0205,       // KLineDelivery + bars
    UptrendData = 0x0206,     // UptrendDelivery + minutes
    TickData = 0x0207,        // TickDelivery + ticks
    BuySell = 0x0208,         // BuySellRecord (the depth of a code)
    ServerTime = 0x0209,      // FeedServerTimeRecord
    TradeTime = 0x020A,       // TradeTimeRecord
    DataSourceState = 0x020B, // DataSourceStateRecord
    Error = 0x020C,           // FeedErrorRecord
    ExRights = 0x020D,        // ExRightsDelivery + times
};

[[nodiscard]] constexpr std::uint16_t CommandCode(FeedCommand command)
{
    return static_cast<std::uint16_t>(command);
}

// The largest frame either side accepts.
inline constexpr std::size_t kMaxFeedFrameSize = 4u << 20;
// The most items the service puts in one delivery.
inline constexpr int kMaxDictSymbols = 10000; // the dictionary comes whole, in one delivery
inline constexpr int kMaxBarsPerDelivery = 32767;
inline constexpr int kMaxTicksPerDelivery = 10000;
inline constexpr int kMaxMinutesPerDay = 1540;
inline constexpr int kMaxExRightsTimes = 4096; // the ex-rights days of one code

// The login error of LoginStateRecord::nState for a user name the service refuses.
inline constexpr std::int32_t kLoginRejectedUser = -4116;

// Error codes of FeedErrorRecord::nCode.
enum class FeedErrorCode : std::int32_t
{
    NotLoggedIn = 1,
    UnknownCode = 2,
    UnsupportedKLineType = 3,
};

#pragma pack(push, 1)

struct FeedLoginRequest
{
    std::int32_t nLibraryKind; // kMarketLibraryKind or kHistoryLibraryKind
    char16_t szUserName[64];
};
static_assert(sizeof(FeedLoginRequest) == 132);

// One record of a subscription; a set of more than kMaxCodesPerSubscriptionRecord codes takes
// several records, the later ones flagged as continuing the set.
struct FeedSubscriptionHeader
{
    std::uint16_t nFlags;
    std::uint16_t nReserved;
    std::int32_t nCount;
};
static_assert(sizeof(FeedSubscriptionHeader) == 8);
inline constexpr std::uint16_t kSubscriptionContinues = 0x0001;

struct FeedServerTimeRecord
{
    std::int32_t nTime; // UTC seconds
};

struct FeedErrorRecord
{
    std::int32_t nRequestId;
    std::int32_t nCode; // FeedErrorCode
    char szText[120];   // ASCII, zero-terminated
};
static_assert(sizeof(FeedErrorRecord) == 128);

#pragma pack(pop)

// What the library accepts from the service, and what the service accepts from the library.
[[nodiscard]] const net::FrameSchema& ClientBoundSchema();
[[nodiscard]] const net::FrameSchema& ServerBoundSchema();

// The bytes of a record, as a frame's payload.
template <typename Record>
[[nodiscard]] std::span<const std::uint8_t> RecordBytes(const Record& record)
{
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

// The payloads of a whole subscription set: records of at most kMaxCodesPerSubscriptionRecord
// codes; an empty set is one record without codes (it clears the subscription).
[[nodiscard]] std::vector<std::vector<std::uint8_t>> EncodeSubscription(std::span<const std::int32_t> codeIds);

[[nodiscard]] FeedErrorRecord MakeErrorRecord(std::int32_t requestId, FeedErrorCode code, std::string_view text);

} // namespace pxr9::barfetch
