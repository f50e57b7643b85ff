/*
 * Builds order records and sends them to the gateway. A builder zeroes a record and fills the
 * identity fields from the store's current user; the caller completes it and passes it to the
 * matching send method. That method draws a number through Register, which enters it in the store,
 * then logs and hands over the request. The number is the link between the store's entry and the
 * gateway's request, so registration has to stay ahead of the send.
 */
#include "trading/session/TradeRequestSender.h"

#include "foundation/RunLog.h"
#include "outside/qkconnect/CommTools.h"
#include "trading/TradeData.h"
#include "trading/session/GatewayLink.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pxr9::trading::session {

namespace {

// Two record fields differ only in case: type says what the order is, such as a close, while Type
// holds its validity. Swapping them still compiles.
constexpr std::uint8_t kStatusPlaced = 1;
constexpr std::uint8_t kValidityOnce = 1;

// A buy is closed by a sell; every other code, not just sell, yields buy.
std::uint8_t OppositeDirection(std::uint8_t direction)
{
    return direction == qkconnect::DirectionCode(qkconnect::TradeDirection::kBuy)
               ? qkconnect::DirectionCode(qkconnect::TradeDirection::kSell)
               : qkconnect::DirectionCode(qkconnect::TradeDirection::kBuy);
}

// The fields every order line of the run log ends with.
void LogOrderLine(int level, const wchar_t* title, const wchar_t* rangeOrValidityKey, int rangeOrValidity,
                  const wchar_t* typeKey, const PXR9_DATA_ORDER& order)
{
    // The format is built in two passes. This one inserts the title and the two key names and
    // turns each %% into %, so with the keys type and range the result reads
    // "dir=%d,type=%d,...,range=%d". A title or key must therefore hold no percent sign.
    CString format;
    format.Format(L"%s"
                  L"accountid=%%d,dir=%%d,%s=%%d,status=%%d,symbol=%%s,volume=%%.2f,%s=%%d,price=%%.6f,"
                  L"usedip=%%d,stoploss=%%.6f,takeprofit=%%.6f,losspoint=%%d,winpoint=%%d",
                  title, typeKey, rangeOrValidityKey);
    // The arguments must follow the order of the placeholders above, as variadic arguments are not
    // matched by name.
    WriteRunLog(level, format.GetString(), static_cast<int>(order.accountid), order.dir, order.type, order.status,
                order.symbol.Get().c_str(), order.volume, rangeOrValidity, order.price, order.usedip != 0 ? 1 : 0,
                order.stoploss, order.takeprofit, static_cast<int>(order.losspoint), static_cast<int>(order.winpoint));
}

} // namespace

// Scales, rounds and scales back: 1.08456 with 4 digits becomes 10845.6, then 10846, then 1.0846.
// Halves round away from zero, and 0 digits gives a whole number.
double RoundToDigits(double price, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(price * scale) / scale;
}

// Direction, type, symbol, volume and price stay zero until the caller sets them. For a flash
// order the user id and group stay zero too.
PXR9_DATA_ORDER NewOrderRequest(CTradeData& store, OrderRequestKind kind)
{
    PXR9_DATA_ORDER order;
    CCommTools::ZeroStruct(&order);
    const TradeUserRecord user = store.GetUser();
    order.accountid = static_cast<std::uint32_t>(user.loginAccountId);
    if (kind != OrderRequestKind::kFlash)
        order.userid = user.userId;
    if (kind != OrderRequestKind::kFlash)
        order.groupid = static_cast<std::uint32_t>(store.GetAccountGroupID());
    order.status = kStatusPlaced;
    order.Type = kValidityOnce;
    return order;
}

// The direction is turned round from the position's own, so callers pass the position as it is.
// Stop-loss and take-profit keep the zero of the cleared record.
PXR9_DATA_ORDER NewCloseRequest(CTradeData& store, const _st_Data2_Pos& position, double volume, double price,
                                std::optional<int> digits, std::uint16_t range)
{
    PXR9_DATA_ORDER order;
    CCommTools::ZeroStruct(&order);
    const TradeUserRecord user = store.GetUser();
    order.accountid = static_cast<std::uint32_t>(user.loginAccountId);
    order.userid = user.userId;
    order.id = position.posid;
    order.refid = position.posid;
    order.posid = position.posid;
    order.dir = OppositeDirection(position.dr);
    order.type = qkconnect::kOrderClose;
    order.status = kStatusPlaced;
    order.Type = kValidityOnce;
    order.symbol.Set(position.symbol.Get());
    order.volume = volume;
    // The test is for presence, not value: digits of 0 still rounds to a whole price, while an
    // absent value leaves the price untouched.
    order.price = digits ? RoundToDigits(price, *digits) : price;
    order.range = range;
    return order;
}

// Account, user and group come from the current user, not from the existing order. Fields not
// named here, such as range or the point distances, are sent as zero.
PXR9_DATA_ORDER NewModifyRequest(CTradeData& store, const PXR9_DATA_ORDER& existing, double price, double volume,
                                 double stopLoss, double takeProfit)
{
    PXR9_DATA_ORDER order = NewOrderRequest(store, OrderRequestKind::kPending);
    order.id = existing.id;
    std::copy(std::begin(existing.head), std::end(existing.head), std::begin(order.head));
    order.refid = existing.id;
    order.dir = existing.dir;
    order.type = existing.type;
    order.symbol.Set(existing.symbol.Get());
    // Replaces the default validity set by NewOrderRequest, so a modification keeps the order's
    // own.
    order.Type = existing.Type;
    order.price = price;
    order.volume = volume;
    order.stoploss = stopLoss;
    order.takeprofit = takeProfit;
    return order;
}

// Each call adds a new entry to the store, so sending the same record twice makes two requests
// with different numbers.
std::uint32_t TradeRequestSender::Register(TradeRequestKind kind)
{
    const auto number = static_cast<std::uint32_t>(NextTradeRequestNumber());
    m_store.AddRequest({number, kind});
    return number;
}

// Overwrites the record's requestid. The returned number is fixed before the send and so says
// nothing about its outcome.
std::uint32_t TradeRequestSender::SendMarketOrder(PXR9_DATA_ORDER& order)
{
    order.requestid = Register(kRequestMarketOrder);
    LogOrderLine(1, L"\u3010\u5E02\u4EF7\u4E0B\u5355\u3011", L"range", order.range, L"type", order);
    m_link.PendOrder(order);
    return order.requestid;
}

std::uint32_t TradeRequestSender::SendFlashOrder(PXR9_DATA_ORDER& order)
{
    order.requestid = Register(kRequestFlashOrder);
    LogOrderLine(3, L"\u3010\u95EA\u7535\u5E02\u4EF7\u4E0B\u5355\u3011", L"range", order.range, L"type", order);
    m_link.PendOrder(order);
    return order.requestid;
}

std::uint32_t TradeRequestSender::SendPendingOrder(PXR9_DATA_ORDER& order)
{
    order.requestid = Register(kRequestPendingOrder);
    LogOrderLine(1, L"\u3010\u6302\u5355\u4E0B\u5355\u3011", L"Type", order.Type, L"type", order);
    m_link.PendOrder(order);
    return order.requestid;
}

// Uses the gateway's update call rather than PendOrder, so the record must already name the order,
// as NewModifyRequest does.
std::uint32_t TradeRequestSender::SendModifyOrder(PXR9_DATA_ORDER& order)
{
    order.requestid = Register(kRequestModifyOrder);
    LogOrderLine(1, L"\u3010\u4FEE\u6539\u6302\u5355\u3011", L"Type", order.Type, L"utype", order);
    m_link.UpdateOrder(order);
    return order.requestid;
}

// A close travels by the same gateway call as a new order; only the record's type marks it, so it
// should come from NewCloseRequest.
std::uint32_t TradeRequestSender::SendCloseOrder(PXR9_DATA_ORDER& order)
{
    order.requestid = Register(kRequestClosePosition);
    WriteRunLog(4,
                L"\u3010\u5E02\u4EF7\u5E73\u4ED3\u3011id=%d,posid=%d,accountid=%d,dir=%d,type=%d,status=%d,symbol=%s,"
                L"volume=%.2f,range=%d,price=%.6f\n",
                static_cast<int>(order.id), static_cast<int>(order.posid), static_cast<int>(order.accountid), order.dir,
                order.type, order.status, order.symbol.Get().c_str(), order.volume, static_cast<int>(order.range),
                order.price);
    m_link.PendOrder(order);
    return order.requestid;
}

// There is no order record here, so account and group are read from the store at the moment of
// sending.
std::uint32_t TradeRequestSender::SendCancelOrder(std::uint32_t orderId)
{
    const std::uint32_t number = Register(kRequestCancelOrder);
    const auto account = static_cast<std::uint32_t>(m_store.GetUser().loginAccountId);
    const auto group = static_cast<std::uint32_t>(m_store.GetAccountGroupID());
    WriteRunLog(1, L"\u3010\u64A4\u9500\u6302\u5355\u3011id=%u,accountid=%u,seq=%u,groupid=%u", orderId, account,
                number, group);
    m_link.CancelOrder(orderId, account, number, group);
    return number;
}

// The position is const, so the number travels beside it; the caller puts the new levels into the
// position beforehand.
std::uint32_t TradeRequestSender::SendStopLevels(const _st_Data2_Pos& position)
{
    const std::uint32_t number = Register(kRequestStopLevels);
    m_link.UpdatePosition(position, number);
    return number;
}

} // namespace pxr9::trading::session
