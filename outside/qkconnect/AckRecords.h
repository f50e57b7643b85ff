#pragma once
// The small records that only the gateway connection carries (the terminal reads them as the plain
// fields of their commands), and the page head of the paged lists. Packed, little-endian.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/RecordHandle.h"
#include "outside/qkconnect/RecordLayout.h"
#include "outside/qkconnect/SymbolRecords.h"

#include <cstddef>
#include <cstdint>

namespace pxr9::qkconnect {

#pragma pack(push, 1)

// The head of every command the trade server sends.
struct CommandEnvelope
{
    std::uint32_t sequence = 0; // the request number the command answers; 0 when unasked
};

// CMD_SERVER_NOTIFY_SETTLEMENT: the daily settlement ran (swaps charged).
struct SettlementNotice
{
    std::uint32_t id = 0;
    std::uint32_t weekend = 0; // not 0 when the settlement covers a weekend
    std::int64_t time = 0;     // seconds since 1970
};

// CMD_SERVER_GET_TIME: the trade server's clock.
struct ServerTimeRecord
{
    std::int64_t time = 0; // seconds since 1970
};

// The one id of CMD_SYMBOL_DELETE, CMD_TRADETIME_DELETE, CMD_SYMBOL_MARGIN_LEVEL_DELETE and
// CMD_COMPANY_GET.
struct ObjectIdRecord
{
    std::uint32_t id = 0;
};

// CMD_USER_FORCE_LOGOUT: the server ended the session.
struct ForceLogoutRecord
{
    std::uint32_t userid = 0;
    std::uint32_t reason = 0; // 1 logged in elsewhere, 2 account disabled, 3 session expired
};

// CMD_ORDER_DELETE.
struct OrderDeleteRecord
{
    std::uint32_t accountid = 0;
    std::uint32_t orderid = 0;
};

// CMD_ORDER_CANCEL: the outcome of a cancel request, with the cancelled order when there is one.
struct OrderCancelRecord
{
    std::uint32_t accountid = 0;
    std::uint32_t orderid = 0;
    std::uint8_t result = 0;
    std::uint32_t code = 0;     // 0 when the order was cancelled
    std::uint8_t hasdetail = 0; // 1 when detail holds the order
    PXR9_DATA_ORDER detail;
};

// CMD_SIMPLE_RESPONSE: the answer to a request.
struct SimpleResponseRecord
{
    std::uint16_t command = 0; // the code of the request answered
    std::uint32_t id = 0;      // the order id the request carried
    std::int32_t result = 0;   // 0 success, else a ResultCode
    pxr9::qkconnect::RecordText comment;
    std::uint32_t messageid = 0; // the request number
};

// CMD_USER_LOGOUT and CMD_USER_LOGOUT2.
struct UserLogoutRecord
{
    std::uint8_t result = 0;
    pxr9::qkconnect::RecordText comment;
};

// CMD_SYMBOL_MARGIN_LEVEL_UPDATE.
struct MarginLevelUpdateRecord
{
    std::uint32_t id = 0;
    PXR9_SYMBOL_MARGIN_LEVEL level;
};

// The head of one page of a paged list; the page's records follow it.
struct ListPageRecord
{
    std::uint32_t finished = 0; // not 0 on the last page
    std::uint32_t offset = 0;   // where the next page starts
    std::uint32_t all = 0;      // records of the whole list
    std::uint32_t start = 0;    // position of this page's first record in the list
    std::uint32_t count = 0;    // records in this page
    std::uint32_t key = 0;      // the list's key (the symbol id of a margin-level batch)
};

// Channel 1: the answer to the first login line.
struct MarketLoginResult
{
    std::int32_t result = 0; // 0 logged in
};

// Channel 1: a push message; the JSON text (UTF-8) follows.
struct PushMessageHead
{
    std::int32_t kind = 0;
};

#pragma pack(pop)

static_assert(sizeof(SettlementNotice) == 16);
static_assert(sizeof(ObjectIdRecord) == 4);
static_assert(sizeof(OrderCancelRecord) == 180);
static_assert(sizeof(SimpleResponseRecord) == 18);
static_assert(sizeof(UserLogoutRecord) == 5);
static_assert(sizeof(MarginLevelUpdateRecord) == 147);
static_assert(sizeof(ListPageRecord) == 24);

// Result codes of the simple response and the login answers.
enum ResultCode : std::int32_t
{
    kResultOk = 0,
    kResultInvalidRequest = 2,
    kResultNotLoggedIn = 3,
    kResultBadPassword = 4,
    kResultAccountDisabled = 5,
    kResultNoSuchSymbol = 6,
    kResultTradeDisabled = 7,
    kResultInvalidVolume = 8,
    kResultInvalidPrice = 9,
    kResultInvalidStops = 10,
    kResultPriceChanged = 11, // the market moved beyond the allowed slippage
    kResultNoSuchOrder = 13,
    kResultLoginRefused = 14, // the server refuses logins for now
    kResultNoSuchPosition = 15,
    kResultMarketClosed = 16,
    kResultNoMoney = 39, // the free margin does not cover the order: a real account is offered the deposit page
};

template <>
struct RecordLayout<CommandEnvelope>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<SettlementNotice>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<ServerTimeRecord>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<ObjectIdRecord>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<ForceLogoutRecord>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<OrderDeleteRecord>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<OrderCancelRecord>
{
    static constexpr auto kSlots =
        ShiftSlots(RecordLayout<PXR9_DATA_ORDER>::kSlots, offsetof(OrderCancelRecord, detail));
};
template <>
struct RecordLayout<SimpleResponseRecord>
{
    static constexpr auto kSlots = TextSlots(10);
};
template <>
struct RecordLayout<UserLogoutRecord>
{
    static constexpr auto kSlots = TextSlots(1);
};
template <>
struct RecordLayout<MarginLevelUpdateRecord>
{
    static constexpr auto kSlots =
        ShiftSlots(RecordLayout<PXR9_SYMBOL_MARGIN_LEVEL>::kSlots, offsetof(MarginLevelUpdateRecord, level));
};
template <>
struct RecordLayout<ListPageRecord>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<MarketLoginResult>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<PushMessageHead>
{
    static constexpr auto kSlots = kNoSlots;
};

} // namespace pxr9::qkconnect
