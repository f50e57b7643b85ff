#pragma once
// The records of the requests the library sends that are not gateway records themselves. Packed,
// little-endian. A market, pending, close or modify request carries a PXR9_DATA_ORDER and a login
// a PXR9_USERLOGIN as they are.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>

namespace pxr9::qkconnect {

#pragma pack(push, 1)

// KeepLive: the trade channel's keep-alive; the server answers CMD_SERVER_HEARTBEAT.
struct KeepAliveRequest
{
    std::uint32_t userid = 0;
};

// GetServerTime.
struct ServerTimeRequest
{
    std::int32_t flag = 0;
};

// LogOut2.
struct LogoutRequest
{
    std::uint32_t accountid = 0; // 0 when the account is not known
    std::int32_t companyid = 0;
};

// The paged list requests: orders, positions, group symbols, group trade times, margin levels and
// margin-level batches.
struct ListRequest
{
    std::int32_t flag = 0;
    std::uint32_t key = 0;    // account id, group id or symbol id, by list
    std::uint32_t offset = 0; // the first record wanted
};

// GetDealTodayList.
struct DealListRequest
{
    std::uint32_t accountid = 0;
    std::uint32_t offset = 0;
};

// CancelOrder.
struct CancelOrderRequest
{
    std::uint32_t orderid = 0;
    std::uint32_t accountid = 0;
    std::uint32_t requestid = 0;
    std::uint32_t groupid = 0;
};

// UpdatePosition: new stop-loss and take-profit of a position.
struct PositionUpdateRequest
{
    std::uint32_t requestid = 0;
    _st_Data2_Pos position;
};

#pragma pack(pop)

static_assert(sizeof(ListRequest) == 12);
static_assert(sizeof(CancelOrderRequest) == 16);
static_assert(sizeof(PositionUpdateRequest) == 196);

template <>
struct RecordLayout<KeepAliveRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<ServerTimeRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<LogoutRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<ListRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<DealListRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<CancelOrderRequest>
{
    static constexpr auto kSlots = kNoSlots;
};
template <>
struct RecordLayout<PositionUpdateRequest>
{
    static constexpr auto kSlots =
        ShiftSlots(RecordLayout<_st_Data2_Pos>::kSlots, offsetof(PositionUpdateRequest, position));
};

} // namespace pxr9::qkconnect
