#pragma once
// The order, position and deal records of the gateway, as the library and the terminal share them:
// packed, little-endian, offsets fixed (checked below). "Reserved" fields are carried unchanged and
// mean nothing to either side. Texts are RecordText members (4 bytes each).
//
// Codes: direction 1 buy, 2 sell; order type 1 market, 2 limit, 4 stop, 8 close a position; order
// status 1 placed, 2 filled, 3 changed, 4 rejected, 5 cancelled (1 and 3 are active orders);
// position status 1 open, 2 closed; deal reasons see DealReason.

#include "outside/qkconnect/RecordLayout.h"
#include "outside/qkconnect/RecordHandle.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// An order request and an order as the server reports it.
struct PXR9_DATA_ORDER
{
    std::uint32_t id = 0; // order number; for a close request the position id
    std::uint8_t head[12]{};
    std::uint32_t refid = 0; // position id of a close request, order number of a modify
    std::uint8_t reserved20 = 0;
    pxr9::qkconnect::RecordText Comment;
    std::uint32_t groupid = 0; // the account's group in market, pending and modify requests
    std::uint32_t accountid = 0;
    std::uint32_t posid = 0; // position to close, or the position an order opened
    std::uint8_t dir = 0;
    std::uint8_t type = 0;
    std::uint8_t status = 0;
    pxr9::qkconnect::RecordText symbol; // trade name of the product
    double volume = 0;                  // lots
    double price = 0;
    double reserved60 = 0;
    std::uint8_t usedip = 0; // 0: stop-loss and take-profit are prices
    double stoploss = 0;
    double takeprofit = 0;
    std::uint16_t reserved85 = 0;
    std::uint16_t losspoint = 0;
    std::uint16_t winpoint = 0;
    std::int64_t time = 0; // seconds since 1970
    double reserved99 = 0;
    double reserved107 = 0;
    std::uint32_t reserved115 = 0;
    std::uint32_t reserved119 = 0;
    std::uint32_t userid = 0;
    std::uint32_t reserved127 = 0;
    std::uint32_t reserved131 = 0;
    std::uint16_t range = 0; // allowed slippage in points of a market or close order
    std::uint8_t Type = 0;   // validity: 1, or the validity choice plus one
    std::uint32_t reserved138 = 0;
    std::uint32_t reserved142 = 0;
    pxr9::qkconnect::RecordText text146;
    std::uint32_t reserved150 = 0;
    pxr9::qkconnect::RecordText text154;
    pxr9::qkconnect::RecordText text158;
    std::uint32_t requestid = 0; // the request number, echoed by the server
};

// A position as the server reports it; also sent back to change its stop-loss and take-profit.
struct _st_Data2_Pos
{
    std::uint32_t posid = 0;
    std::uint8_t head[12]{};
    std::uint32_t userkey = 0; // in an update: the store's account value after the user record
    std::uint32_t accountid = 0;
    std::uint8_t dr = 0;
    std::uint8_t Status = 0;
    double volume = 0;
    double reserved34 = 0;
    pxr9::qkconnect::RecordText symbol;
    double price = 0;      // open price
    std::int64_t time = 0; // open time
    pxr9::qkconnect::RecordText text62;
    double closeprice = 0; // current closing price; the close price once closed
    std::int64_t close_time = 0;
    pxr9::qkconnect::RecordText text82;
    double stoploss = 0;
    double takeprofit = 0;
    std::uint16_t reserved102 = 0;
    double reserved104 = 0;
    double profit = 0; // floating profit in the account currency
    double swap = 0;
    double commission = 0;
    pxr9::qkconnect::RecordText Comment;
    std::uint32_t orderid = 0; // the order that opened or closed it
    std::uint32_t reserved144[3]{};
    double reserved156[4]{};
    pxr9::qkconnect::RecordText text188;
};

// A deal (fill) as the server reports it.
struct PXR9_DATA_DEAL
{
    std::uint32_t id = 0;
    std::uint8_t head[12]{};
    std::uint32_t reserved16[2]{};
    std::uint32_t posid = 0;
    std::uint32_t orderid = 0;
    std::uint8_t dr = 0;
    std::uint8_t Status = 0;
    std::uint8_t Reason = 0;
    pxr9::qkconnect::RecordText Symbol;
    double volume = 0; // lots of the deal
    double price = 0;
    std::int64_t time = 0;
    pxr9::qkconnect::RecordText text63;
    double reserved67 = 0;
    double openprice = 0; // open price of the position a closing deal closes
    std::int64_t opentime = 0;
    pxr9::qkconnect::RecordText text91;
    double reserved95 = 0;
    double Profit = 0;
    double Swap = 0;
    double Commission = 0;
    double ASrc = 0; // account balance before the deal
    double ADst = 0; // account balance after the deal
    pxr9::qkconnect::RecordText text143;
    std::uint32_t reserved147 = 0;
    pxr9::qkconnect::RecordText Comment;
    std::uint32_t reserved155 = 0;
    double reserved159[4]{};
    pxr9::qkconnect::RecordText text191;
};

#pragma pack(pop)

static_assert(sizeof(PXR9_DATA_ORDER) == 166);
static_assert(offsetof(PXR9_DATA_ORDER, Comment) == 21 && offsetof(PXR9_DATA_ORDER, symbol) == 40);
static_assert(offsetof(PXR9_DATA_ORDER, usedip) == 68 && offsetof(PXR9_DATA_ORDER, time) == 91);
static_assert(offsetof(PXR9_DATA_ORDER, userid) == 123 && offsetof(PXR9_DATA_ORDER, range) == 135);
static_assert(offsetof(PXR9_DATA_ORDER, text146) == 146 && offsetof(PXR9_DATA_ORDER, requestid) == 162);
static_assert(sizeof(_st_Data2_Pos) == 192);
static_assert(offsetof(_st_Data2_Pos, symbol) == 42 && offsetof(_st_Data2_Pos, closeprice) == 66);
static_assert(offsetof(_st_Data2_Pos, stoploss) == 86 && offsetof(_st_Data2_Pos, swap) == 120);
static_assert(offsetof(_st_Data2_Pos, Comment) == 136 && offsetof(_st_Data2_Pos, text188) == 188);
static_assert(sizeof(PXR9_DATA_DEAL) == 195);
static_assert(offsetof(PXR9_DATA_DEAL, Symbol) == 35 && offsetof(PXR9_DATA_DEAL, volume) == 39);
static_assert(offsetof(PXR9_DATA_DEAL, Profit) == 103 && offsetof(PXR9_DATA_DEAL, ADst) == 135);
static_assert(offsetof(PXR9_DATA_DEAL, Comment) == 151 && offsetof(PXR9_DATA_DEAL, text191) == 191);

namespace pxr9::qkconnect {

// The direction of an order, a position or a deal. The records carry it as its byte code (`dir`,
// `dr`); code that decides by it reads it through DirectionOf.
enum class TradeDirection : std::uint8_t
{
    kNone = 0,
    kBuy = 1,
    kSell = 2,
};

[[nodiscard]] constexpr TradeDirection DirectionOf(std::uint8_t code) noexcept
{
    return static_cast<TradeDirection>(code);
}

[[nodiscard]] constexpr std::uint8_t DirectionCode(TradeDirection direction) noexcept
{
    return static_cast<std::uint8_t>(direction);
}

enum OrderType : std::uint8_t
{
    kOrderMarket = 1,
    kOrderLimit = 2,
    kOrderStop = 4,
    kOrderClose = 8,
};

enum OrderStatus : std::uint8_t
{
    kOrderPlaced = 1,
    kOrderFilled = 2,
    kOrderChanged = 3,
    kOrderRejected = 4,
    kOrderCancelled = 5,
};

enum PositionStatus : std::uint8_t
{
    kPositionOpen = 1,
    kPositionClosed = 2,
};

// Deal reasons: 1, 2 and 4 open a position; 8 and above close one.
enum DealReason : std::uint8_t
{
    kDealOpenMarket = 1,
    kDealOpenPending = 2,
    kDealCloseByClient = 8,
    kDealCloseByStopLoss = 16,
    kDealCloseByTakeProfit = 32,
    kDealCloseByStopOut = 64,
    kDealPartialClose = 128,
};

template <>
struct RecordLayout<PXR9_DATA_ORDER>
{
    static constexpr auto kSlots = TextSlots(21, 40, 146, 154, 158);
};

template <>
struct RecordLayout<_st_Data2_Pos>
{
    static constexpr auto kSlots = TextSlots(42, 62, 82, 136, 188);
};

template <>
struct RecordLayout<PXR9_DATA_DEAL>
{
    static constexpr auto kSlots = TextSlots(35, 63, 91, 143, 151, 191);
};

} // namespace pxr9::qkconnect
